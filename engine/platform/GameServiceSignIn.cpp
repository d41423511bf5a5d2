/*
 * Simulates a game-service sign-in whose result is set by a SignInScript. Authenticate either
 * holds the callback, for NoAnswer, or schedules State::Deliver after the scripted number of
 * frames; ReleaseHeldAnswer sends a held callback through the same Deliver. On success Deliver
 * stores the player id and name before it calls back, so the callback can already read them. The
 * state is shared with scheduled answers through a weak pointer, so an answer due after the
 * service is destroyed is dropped.
 */
#include "engine/platform/GameServiceSignIn.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FrameDelay.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

namespace {

bool IsPlayerId(const std::string& id) {
  // The prefix "g-" plus 32 lowercase hex digits, as NewPlayerId makes them; uppercase digits are
  // refused.
  if (id.size() != 34 || id.rfind("g-", 0) != 0) return false;
  for (size_t i = 2; i < id.size(); ++i) {
    const char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewPlayerId() {
  std::random_device device;
  std::string id = "g-";
  char hex[9];
  // Four 32-bit values, zero-padded to eight digits each, give the 32 digits: 0x1f becomes
  // "0000001f". Without the padding the id could come out short and fail IsPlayerId.
  for (int i = 0; i < 4; ++i) {
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(device()));
    id += hex;
  }
  return id;
}

std::string SystemUserName() {
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 with `found` still null means the user has no entry. pw_name points into
  // `buffer`, so it is copied into the returned string before the buffer goes away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return {};
}

}  // namespace

std::string LocalGameServiceSignIn::InstallPlayerId() {
  const auto path = DataFolder::Path() / kPlayerIdFileName;
  // A missing file reads as an empty string, which fails IsPlayerId just as damaged text does;
  // both cases end in a new id written to this path.
  std::string id = Files::ReadAll(path).value_or("");
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  if (IsPlayerId(id)) return id;
  id = NewPlayerId();
  FileError error;
  if (!Files::WriteAtomic(path, id + "\n", &error))
    Log::Warning("Game-service player id kept for this run only: " + error.message);
  return id;
}

std::string LocalGameServiceSignIn::LocalPlayerName() {
  std::string name = SettingsStore::Current().GetString(kPlayerNameKey);
  if (name.empty()) name = SystemUserName();
  // The stored setting wins over the system user, and the fixed word keeps the result from being
  // empty.
  return name.empty() ? std::string("Player") : name;
}

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::Canceled:
      return "Canceled";
    case SignInStatus::InternalError:
      return "InternalError";
    case SignInStatus::NetworkError:
      return "NetworkError";
    case SignInStatus::DeveloperError:
      return "DeveloperError";
  }
  return "InternalError";
}

struct LocalGameServiceSignIn::State {
  mutable std::mutex mutex;
  SignInScript script;
  bool authenticated = false;
  bool debugLog = false;
  int activateCount = 0;
  int authenticateCount = 0;
  std::string playerId;
  std::string displayName;
  Callback held;

  // Runs on the main thread when the answer is due.
  void Deliver(Callback cb, SignInStatus status, bool worker) {
    {
      // Released before the callback runs, because the callback may call PlayerId or
      // IsAuthenticated, which lock the same mutex. Other statuses leave an earlier sign-in as it
      // was.
      std::lock_guard lock(mutex);
      if (status == SignInStatus::Success) {
        authenticated = true;
        playerId = script.playerId.empty() ? InstallPlayerId() : script.playerId;
        displayName = script.displayName.empty() ? LocalPlayerName() : script.displayName;
      }
    }
    if (!worker) {
      cb(status);
      return;
    }
    // Answered from a platform thread; joined so that tests stay deterministic.
    std::thread t([cb = std::move(cb), status] { cb(status); });
    // Blocks this thread until the callback returns, so a callback that waits for this thread
    // would deadlock.
    t.join();
  }
};

LocalGameServiceSignIn::LocalGameServiceSignIn() : state_(std::make_shared<State>()) {}
LocalGameServiceSignIn::~LocalGameServiceSignIn() = default;

void LocalGameServiceSignIn::SetScript(const SignInScript& script) {
  std::lock_guard lock(state_->mutex);
  state_->script = script;
  // Takes effect at once, without a callback. A script with the flag off does not sign the player
  // out.
  if (script.alreadyAuthenticated) {
    state_->authenticated = true;
    state_->playerId = script.playerId.empty() ? InstallPlayerId() : script.playerId;
    state_->displayName = script.displayName.empty() ? LocalPlayerName() : script.displayName;
  }
}

int LocalGameServiceSignIn::ActivateCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->activateCount;
}
int LocalGameServiceSignIn::AuthenticateCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->authenticateCount;
}
bool LocalGameServiceSignIn::DebugLog() const {
  std::lock_guard lock(state_->mutex);
  return state_->debugLog;
}

bool LocalGameServiceSignIn::ReleaseHeldAnswer(SignInStatus status) {
  Callback cb;
  bool worker;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->held) return false;
    cb = std::move(state_->held);
    // A moved-from std::function has an unspecified value; clearing it makes a second release
    // return false.
    state_->held = nullptr;
    // Read from the script in force at release, which may have changed since Authenticate.
    worker = state_->script.answerOnWorkerThread;
  }
  state_->Deliver(std::move(cb), status, worker);
  return true;
}

void LocalGameServiceSignIn::Activate() {
  std::lock_guard lock(state_->mutex);
  // Only counted; Authenticate does not depend on it.
  ++state_->activateCount;
}

bool LocalGameServiceSignIn::IsAuthenticated() const {
  std::lock_guard lock(state_->mutex);
  return state_->authenticated;
}

void LocalGameServiceSignIn::Authenticate(Callback callback) {
  SignInScript script;
  {
    std::lock_guard lock(state_->mutex);
    ++state_->authenticateCount;
    // Outcome, delay and thread are fixed by this copy, so a later SetScript does not change them
    // for this request. The id and name are read from the current script when Deliver runs.
    script = state_->script;
    if (script.outcome == SignInOutcome::NoAnswer) {
      // One slot: a further unanswered request replaces the callback held here.
      state_->held = std::move(callback);
      return;
    }
  }
  SignInStatus status = script.outcome == SignInOutcome::Success    ? SignInStatus::Success
                        : script.outcome == SignInOutcome::Canceled ? SignInStatus::Canceled
                                                                    : script.failureStatus;
  std::weak_ptr<State> weak = state_;
  // Must be called with the mutex free: without an engine the action runs at once, and Deliver
  // locks it.
  RunAfterFrames(script.delayFrames, [weak, cb = std::move(callback), status, worker = script.answerOnWorkerThread] {
    if (auto s = weak.lock()) s->Deliver(cb, status, worker);
  });
}

// Takes the same path as Authenticate, so it adds to the same count and follows the same script.
void LocalGameServiceSignIn::ManuallyAuthenticate(Callback callback) { Authenticate(std::move(callback)); }

std::string LocalGameServiceSignIn::PlayerId() const {
  std::lock_guard lock(state_->mutex);
  return state_->playerId;
}
std::string LocalGameServiceSignIn::DisplayName() const {
  std::lock_guard lock(state_->mutex);
  return state_->displayName;
}
void LocalGameServiceSignIn::SetDebugLog(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->debugLog = on;
}

}  // namespace engine
