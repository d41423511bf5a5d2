/*
 * Plays a remote configuration backend with three text maps: defaults, fetched and active. Fetch
 * fills the fetched map from the server values, Activate copies it over the active one, and
 * GetValue looks in active, then in defaults. Answers are tasks completed after a scripted number
 * of frames, some of them within the call when there is no latency. Callbacks that touch the state
 * hold it weakly, so a task that outlives its service faults.
 */
#include "engine/platform/RemoteConfigService.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/FrameDelay.h"
#include "engine/storage/Files.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators. Without a default label, compilers can warn
  // when a new enumerator lacks a case.
  return "UnavailableOther";
}

std::string RemoteConfigValueText(const RemoteConfigValue& value) {
  struct Visitor {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      // Gives the shortest text that reads back as the same float, independent of locale: 0.1f
      // becomes "0.1", where std::to_string gives "0.100000". No terminator is written, hence the
      // string built from the range.
      auto r = std::to_chars(buf, buf + sizeof buf, v);
      return std::string(buf, r.ptr);
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

struct LocalRemoteConfigService::State {
  std::filesystem::path serverFile;
  // Unset means the file is used. A map that is set but empty still replaces the file and stands
  // for a server without values.
  std::optional<std::map<std::string, std::string>> serverValues;
  RemoteConfigScript script;
  RemoteConfigSettings settings;
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  LastFetchStatus lastFetch = LastFetchStatus::Pending;
  int fetchCount = 0;

  // Each problem with the file yields an empty map, not an error, so the fetch that asked still
  // succeeds, with no values.
  std::map<std::string, std::string> ReadServer() const {
    if (serverValues) return *serverValues;
    std::map<std::string, std::string> out;
    if (serverFile.empty() || !Files::Exists(serverFile)) return out;
    auto text = Files::ReadAll(serverFile);
    if (!text) return out;
    auto json = ParseJson(*text);
    if (json.is_discarded() || !json.is_object()) {
      Log::Warning("Remote configuration file is not a JSON object: " + serverFile.string());
      return out;
    }
    // For example {"speed": 2, "name": "x", "on": true} becomes "2", "x" and "true"; dump() on a
    // string would have kept its quotes.
    for (auto it = json.begin(); it != json.end(); ++it)
      out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return out;
  }
};

namespace {
template <class T, class Fn>
TaskPtr<T> Later(int frames, Fn fn) {
  auto task = MakeTask<T>();
  // The callback shares ownership of the task, so the task lives until it is answered even if the
  // caller drops its pointer.
  RunAfterFrames(frames, [task, fn = std::move(fn)]() mutable { fn(*task); });
  return task;
}

// A local answer with no scripted latency: done before the call returns.
template <class T, class Fn>
TaskPtr<T> LocalAnswer(int frames, Fn fn) {
  // Without latency the caller receives a task that is already finished, so it can't count on a
  // later frame.
  if (frames > 0) return Later<T>(frames, std::move(fn));
  auto task = MakeTask<T>();
  fn(*task);
  return task;
}
}  // namespace

LocalRemoteConfigService::LocalRemoteConfigService() : state_(std::make_shared<State>()) {}
LocalRemoteConfigService::LocalRemoteConfigService(std::filesystem::path serverFile) : LocalRemoteConfigService() {
  state_->serverFile = std::move(serverFile);
}
LocalRemoteConfigService::~LocalRemoteConfigService() = default;

void LocalRemoteConfigService::SetScript(const RemoteConfigScript& script) { state_->script = script; }
const RemoteConfigScript& LocalRemoteConfigService::Script() const { return state_->script; }
void LocalRemoteConfigService::SetServerValues(std::map<std::string, std::string> values) {
  state_->serverValues = std::move(values);
}
const RemoteConfigSettings& LocalRemoteConfigService::AppliedSettings() const { return state_->settings; }
const std::map<std::string, std::string>& LocalRemoteConfigService::Defaults() const { return state_->defaults; }
int LocalRemoteConfigService::FetchCount() const { return state_->fetchCount; }

TaskPtr<DependencyStatus> LocalRemoteConfigService::CheckDependencies() {
  // Read at the time of the call. The other operations look at the failure mode when their answer
  // is due, so a script changed in between affects them but not this one.
  bool unavailable = state_->script.failure == RemoteConfigFailure::Unavailable;
  return LocalAnswer<DependencyStatus>(state_->script.latencyFrames, [unavailable](PlatformTask<DependencyStatus>& t) {
    t.Complete(unavailable ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
  });
}

TaskPtr<bool> LocalRemoteConfigService::SetConfigSettings(const RemoteConfigSettings& settings) {
  std::weak_ptr<State> weak = state_;
  return LocalAnswer<bool>(state_->script.latencyFrames, [weak, settings](PlatformTask<bool>& t) {
    auto s = weak.lock();
    if (!s) return t.Fault("service closed");
    if (s->script.failure == RemoteConfigFailure::SettingsFail) return t.Complete(false);
    s->settings = settings;
    t.Complete(true);
  });
}

TaskPtr<bool> LocalRemoteConfigService::SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) {
  std::map<std::string, std::string> texts;
  // Converted now, so the delayed callback doesn't depend on the caller's map.
  for (const auto& [k, v] : defaults) texts[k] = RemoteConfigValueText(v);
  std::weak_ptr<State> weak = state_;
  return Later<bool>(state_->script.latencyFrames, [weak, texts = std::move(texts)](PlatformTask<bool>& t) {
    auto s = weak.lock();
    if (!s) return t.Fault("service closed");
    if (s->script.failure == RemoteConfigFailure::DefaultsFail) return t.Fault("defaults refused");
    // Replaces the whole set; defaults from an earlier call are not merged in.
    s->defaults = texts;
    t.Complete(true);
  });
}

TaskPtr<NoValue> LocalRemoteConfigService::Fetch(int /*cacheAgeSeconds*/) {
  // Counts attempts, including those scripted to fail or never to answer.
  ++state_->fetchCount;
  state_->lastFetch = LastFetchStatus::Pending;
  // Nothing holds this task to complete it, and the status stays Pending.
  if (state_->script.failure == RemoteConfigFailure::FetchNever) return MakeTask<NoValue>();
  std::weak_ptr<State> weak = state_;
  // Zero is a real choice here: with latencyFrames 3, a fetch latency of -1 gives 3 frames and 0
  // gives 0.
  int frames =
      state_->script.fetchLatencyFrames >= 0 ? state_->script.fetchLatencyFrames : state_->script.latencyFrames;
  return Later<NoValue>(frames, [weak](PlatformTask<NoValue>& t) {
    auto s = weak.lock();
    if (!s) return t.Fault("service closed");
    switch (s->script.failure) {
      case RemoteConfigFailure::FetchFault:
        // The status is set before the task ends, so code that reacts to the task already reads
        // the new one. The fetched values of an earlier success are kept.
        s->lastFetch = LastFetchStatus::Failure;
        return t.Fault("fetch failed");
      case RemoteConfigFailure::FetchCancel:
        s->lastFetch = LastFetchStatus::Failure;
        return t.Cancel();
      case RemoteConfigFailure::FetchNoData:
        s->lastFetch = LastFetchStatus::Failure;
        return t.Complete({});
      default:
        // Failure modes that concern other operations, such as ActivateFail, also come here and
        // fetch normally.
        s->fetched = s->ReadServer();
        s->lastFetch = LastFetchStatus::Success;
        return t.Complete({});
    }
  });
}

LastFetchStatus LocalRemoteConfigService::LastFetch() const { return state_->lastFetch; }

TaskPtr<bool> LocalRemoteConfigService::Activate() {
  std::weak_ptr<State> weak = state_;
  return Later<bool>(state_->script.latencyFrames, [weak](PlatformTask<bool>& t) {
    auto s = weak.lock();
    if (!s) return t.Fault("service closed");
    if (s->script.failure == RemoteConfigFailure::ActivateFail) return t.Complete(false);
    // A copy, so a later fetch stays invisible until the next activation. Keys the server no
    // longer has drop out and fall back to their defaults.
    s->active = s->fetched;
    t.Complete(true);
  });
}

std::string LocalRemoteConfigService::GetValue(const std::string& key) const {
  // A key that is active with empty text still wins over its default.
  if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
  if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
  return {};
}

}  // namespace engine
