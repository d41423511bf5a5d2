#pragma once
// Remote configuration service: defaults, fetch, activate, read values as text.
//
// LocalRemoteConfigService is the stand-in the game runs with: its "server" values come from an
// optional JSON file of key -> value (strings as they are, other JSON values as their JSON text)
// or from SetServerValues. A script chooses the latency (in frames) of every answer and one
// failure mode, so tests can drive every path of the caller.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/platform/PlatformTask.h"

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };

struct RemoteConfigSettings {
  int fetchTimeoutMs = 3000;
  int minimumFetchIntervalMs = 0;
};

// A default value: int, float, bool or text. GetValue gives its text (bools "true"/"false").
using RemoteConfigValue = std::variant<int, float, bool, std::string>;
std::string RemoteConfigValueText(const RemoteConfigValue& value);

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual TaskPtr<DependencyStatus> CheckDependencies() = 0;
  // Completes with true when applied; false (or a fault) when refused.
  virtual TaskPtr<bool> SetConfigSettings(const RemoteConfigSettings& settings) = 0;
  virtual TaskPtr<bool> SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) = 0;
  // Completes, faults or is cancelled; LastFetch() tells whether values arrived.
  virtual TaskPtr<NoValue> Fetch(int cacheAgeSeconds) = 0;
  virtual LastFetchStatus LastFetch() const = 0;
  // Makes the fetched values the active ones. True when applied.
  virtual TaskPtr<bool> Activate() = 0;
  // The active value of `key`, else its default, else "".
  virtual std::string GetValue(const std::string& key) const = 0;
};

enum class RemoteConfigFailure {
  None,
  Unavailable,   // CheckDependencies answers UnavailableOther
  SettingsFail,  // SetConfigSettings answers false
  DefaultsFail,  // SetDefaults faults
  FetchFault,    // Fetch faults; LastFetch Failure
  FetchCancel,   // Fetch is cancelled; LastFetch Failure
  FetchNever,    // Fetch never finishes
  FetchNoData,   // Fetch completes but LastFetch is Failure
  ActivateFail,  // Activate answers false
};

struct RemoteConfigScript {
  int latencyFrames = 0;        // frames before every answer (0: the dependency check and the settings
                                // answer within the call, the rest at the next drain)
  int fetchLatencyFrames = -1;  // frames before the fetch's answer; -1: latencyFrames
  RemoteConfigFailure failure = RemoteConfigFailure::None;
};

class LocalRemoteConfigService : public RemoteConfigService {
 public:
  LocalRemoteConfigService();
  // `serverFile`: optional JSON object read at each Fetch (missing file: no server values).
  explicit LocalRemoteConfigService(std::filesystem::path serverFile);
  ~LocalRemoteConfigService() override;

  void SetScript(const RemoteConfigScript& script);
  const RemoteConfigScript& Script() const;
  // Replaces the server values (used instead of the file from now on).
  void SetServerValues(std::map<std::string, std::string> values);

  // What the caller handed over (for tests).
  const RemoteConfigSettings& AppliedSettings() const;
  const std::map<std::string, std::string>& Defaults() const;
  int FetchCount() const;

  TaskPtr<DependencyStatus> CheckDependencies() override;
  TaskPtr<bool> SetConfigSettings(const RemoteConfigSettings& settings) override;
  TaskPtr<bool> SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) override;
  TaskPtr<NoValue> Fetch(int cacheAgeSeconds) override;
  LastFetchStatus LastFetch() const override;
  TaskPtr<bool> Activate() override;
  std::string GetValue(const std::string& key) const override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
