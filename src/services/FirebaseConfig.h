#pragma once
// Starts the platform's configuration, messaging and crash-report services, hands them the
// game's configuration as defaults, fetches the remote configuration and copies each key into
// the record of FirebaseData. One persistent instance for the whole run.
//
// Flow: Initialize -> dependency check -> settings (3000 ms fetch time-out, no minimum interval)
// -> report true -> defaults -> fetch, watched by a 5 s watchdog of scaled frame time ->
// activate -> apply the values -> save them as "DefaultData" for offline starts. Every failure
// leaves the record as it was. All continuations run on the main thread.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/PlatformTask.h"
#include "engine/platform/RemoteConfigService.h"
#include "src/common/SingletonBehaviour.h"
#include "src/services/FirebaseData.h"

class FirebaseConfig : public SingletonBehaviour<FirebaseConfig> {
 public:
  static constexpr float kFetchTimeout = 5.0f;  // seconds of scaled frame time
  static constexpr int kFetchCacheAgeSeconds = 5;
  static constexpr int kFetchTimeoutMs = 3000;
  static inline const char* environment = "production";

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  // Set when a fetch failed or timed out: fetched values are then not applied.
  bool IsDataFound = false;
  bool IsGameLaunch = false;
  // Extra-shot adverts watched in the current level.
  int ExtraShotsAdUseCount = 0;
  // Set at the first user-data-received event and kept.
  bool OnGameStarted = false;
  // The latest lives countdown text.
  std::string TimeToShow;
  // When set (the default), values applied after a fetch are also written to "DefaultData".
  bool SaveAppliedConfig = true;

  // The configuration record (FirebaseData's).
  static FirebaseData::StaticRemoteData& FirebaseStaticData() { return FirebaseData::Data(); }
  // OnGameStarted of the instance; false (with a warning) without one.
  static bool IsGameStarted();
  bool IsExtraShotsAdAvailable() const;

  // Launch step: `callback` gets true once the service is configured (before the fetch ends)
  // and false when the service is unavailable, offline or refuses the settings.
  void Initialize(std::function<void(bool)> callback);
  // Stops watching a running fetch (its result is then ignored).
  void CancelFetch();
  // Applies the service's current values to the record (done after a successful activation).
  void ApplyRemoteValues();
  // The defaults handed to the service, built from the record now held.
  static std::map<std::string, engine::RemoteConfigValue> BuildDefaults();
  // Handler of the lives countdown text.
  void OnLivesTimeUpdate(const std::string& text) { TimeToShow = text; }
  // Logs the records as JSON.
  void ExportData() const;
  // Device model containing "iPad", or a width-to-height ratio below 1.4.
  static bool IsDeviceIpad();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Init() override;

 private:
  void OnDependencies(const engine::PlatformTask<engine::DependencyStatus>& task, std::function<void(bool)> cb);
  void DefaultsAndFetch();
  void StartFetch();
  engine::Routine WatchFetch(engine::TaskPtr<engine::NoValue> fetch, int generation);
  void ProcessFetch(const engine::PlatformTask<engine::NoValue>& fetch);
  void OnActivated(const engine::PlatformTask<bool>& task);
  void InitFCM();
  void StoreToken(const std::string& token, const char* logPrefix);

  int fetchGeneration_ = 0;
  bool fetchCancelRequested_ = false;
};
