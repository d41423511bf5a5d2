/*
 * Runs the remote configuration start-up as a chain of platform tasks, each step begun from the
 * previous one's continuation. Initialize leads through OnDependencies, DefaultsAndFetch and
 * StartFetch to the WatchFetch coroutine, which hands a finished fetch to ProcessFetch and, after
 * activation, to OnActivated. Task continuations hold an engine::Ref and do nothing once the
 * component is gone. fetchGeneration_ and fetchCancelRequested_ steer the watcher, and IsDataFound
 * decides whether activated values reach the record. Messaging starts beside the fetch and does
 * not wait for it.
 */
#include "src/services/FirebaseConfig.h"

#include <algorithm>
#include <exception>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/playerdata/UserLifeHandle.h"
#include "src/services/AnalyticsHelper.h"

namespace {
using engine::PlatformServices;
using engine::TaskStatus;

// Unlike AnalyticsHelper::GetUniqueID, this does not fall back to the device identifier, so an
// empty result means that no id has been stored yet.
std::string StoredUniqueId() {
  auto& store = engine::SettingsStore::Current();
  return store.HasKey(StaticData::USER_UNIQUE_ID) ? store.GetString(StaticData::USER_UNIQUE_ID) : std::string();
}

// Supplies the first part of the reason text that ProcessFetch logs. The return after the switch
// covers a value outside the enumerators.
const char* TaskStatusName(TaskStatus s) {
  switch (s) {
    case TaskStatus::Pending:
      return "Pending";
    case TaskStatus::Completed:
      return "Completed";
    case TaskStatus::Faulted:
      return "Faulted";
    case TaskStatus::Cancelled:
      return "Canceled";
  }
  return "Pending";
}

const char* FetchStatusName(engine::LastFetchStatus s) {
  switch (s) {
    case engine::LastFetchStatus::Success:
      return "Success";
    case engine::LastFetchStatus::Failure:
      return "Failure";
    case engine::LastFetchStatus::Pending:
      return "Pending";
  }
  return "Pending";
}
}  // namespace

void FirebaseConfig::Init() {
  SingletonBehaviour<FirebaseConfig>::Init();
  // A duplicate stops here, so only the registered instance persists across scenes, sets the frame
  // rate and starts the cloud services.
  if (Instance() != this) return;
  engine::DontDestroyOnLoad(&gameObject());
  engine::Time::SetTargetFrameRate(60);
  // A failure is only logged; the launch goes on and IsGameLaunch is still set.
  if (!PlatformServices::InitializeCloudServices(environment))
    engine::Log::Error("Cloud services could not be initialised.");
  IsGameLaunch = true;
}

// The handlers capture a plain `this`, so OnDisable must remove them under the same key. Events
// raised while the component is disabled are missed.
void FirebaseConfig::OnEnable() {
  Tobrel::UserDataHandle::OnUserDataReceive.Subscribe(this, [this] { OnGameStarted = true; });
  UserLifeHandle::OnLivesTimeUpdate.Subscribe(this, [this](const std::string& text) { OnLivesTimeUpdate(text); });
}

void FirebaseConfig::OnDisable() {
  Tobrel::UserDataHandle::OnUserDataReceive.Unsubscribe(this);
  UserLifeHandle::OnLivesTimeUpdate.Unsubscribe(this);
}

bool FirebaseConfig::IsGameStarted() {
  FirebaseConfig* config = Instance();
  if (!config) {
    engine::Log::Warning("FirebaseConfig instance is not initialized.");
    return false;
  }
  return config->OnGameStarted;
}

bool FirebaseConfig::IsExtraShotsAdAvailable() const {
  // The comparison is strict: with a maximum of 2, adverts are offered at use counts 0 and 1 and
  // refused at 2. A maximum of 0 turns them off.
  return ExtraShotsAdUseCount < FirebaseData::ExtraShotsMaxAdsCount();
}

void FirebaseConfig::Initialize(std::function<void(bool)> callback) {
  LogData::Log("Initializing Firebase...");
  engine::Ref<FirebaseConfig> self(this);
  PlatformServices::RemoteConfig().CheckDependencies()->Then(
      [self, callback = std::move(callback)](const engine::PlatformTask<engine::DependencyStatus>& task) {
        // If the component has been destroyed by now, the callback is not called at all.
        if (FirebaseConfig* me = self.get()) me->OnDependencies(task, callback);
      });
}

void FirebaseConfig::OnDependencies(const engine::PlatformTask<engine::DependencyStatus>& task,
                                    std::function<void(bool)> cb) {
  // Captures `cb` by reference, so it may only be used before this method returns. The settings
  // continuation below runs later and therefore copies `cb`.
  auto report = [&cb](bool ok) {
    if (cb) cb(ok);
  };
  // The result is read only from a completed task; a faulted or cancelled check counts as
  // UnavailableOther and takes the failure path.
  dependencyStatus = task.IsCompleted() ? *task.Result() : engine::DependencyStatus::UnavailableOther;
  if (dependencyStatus != engine::DependencyStatus::Available) {
    const char* name = engine::DependencyStatusName(dependencyStatus);
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_INITIALIZATION_FAILED, {{"error", name}});
    LogData::LogError(std::string("Firebase initialization failed: ") + name);
    return report(false);
  }
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_INITIALIZATION_SUCCESS);
  LogData::Log("Firebase initialized successfully.");
  LogData::Log("Initializing game data...");
  // Being offline ends the chain before the settings step, so no defaults are handed over and no
  // fetch starts.
  if (!NetworkData::IsInternetConnection()) {
    LogData::Log("No internet connection available for Firebase initialization.");
    return report(false);
  }
  engine::Ref<FirebaseConfig> self(this);
  PlatformServices::RemoteConfig()
      .SetConfigSettings({kFetchTimeoutMs, 0})
      ->Then([self, cb](const engine::PlatformTask<bool>& t) {
        FirebaseConfig* me = self.get();
        if (!me) return;
        // A task that completed with false counts as a refusal. Only a fault carries error text,
        // so a cancelled task is logged as "refused" too.
        if (!t.IsCompleted() || !*t.Result()) {
          LogData::Log("Failed to set config settings: " + (t.IsFaulted() ? t.Error() : std::string("refused")));
          if (cb) cb(false);
          return;
        }
        AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_CONFIG_UPDATED);
        // Runs before the callback, so the defaults are built from the record as it stands before
        // the caller can react to true.
        me->DefaultsAndFetch();
        if (cb) cb(true);
      });
}

void FirebaseConfig::DefaultsAndFetch() {
  std::string uniqueId = StoredUniqueId();
  // The services get the real id, so reports can be tied to the player; log lines stay redacted.
  auto& crash = PlatformServices::Crash();
  crash.SetCustomKey("Unique_Id", uniqueId.empty() ? "No UniqueId" : uniqueId);
  crash.SetUserId(uniqueId);

  LogData::Log("Event : Firebase Default Adding Started.");
  auto defaults = BuildDefaults();
  LogData::Log("Default Values Has Been Added To Firebase !");
  engine::Ref<FirebaseConfig> self(this);
  // Fetch and messaging start only once the defaults are accepted. A failure here is logged and
  // ends the chain; the callback given to Initialize does not hear of it.
  PlatformServices::RemoteConfig().SetDefaults(defaults)->Then([self](const engine::PlatformTask<bool>& t) {
    FirebaseConfig* me = self.get();
    if (!me) return;
    if (!t.IsCompleted() || !*t.Result()) {
      LogData::Log("Failed to set defaults: " + (t.IsFaulted() ? t.Error() : std::string("refused")));
      return;
    }
    LogData::Log("Event : Firebase Remote Config Init Completed.");
    me->StartFetch();
    me->InitFCM();
  });
}

// Starts a fetch and makes its watcher the current one. Clearing the cancel flag keeps an earlier
// CancelFetch from ending the new watch. The generation must rise before the coroutine starts: if
// watcher 1 is waiting when the count becomes 2, it sees 1 != 2 on its next frame and leaves
// without an event.
void FirebaseConfig::StartFetch() {
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_INIT_STARTED);
  LogData::Log("FetchDataAsync initiated.");
  fetchCancelRequested_ = false;
  int generation = ++fetchGeneration_;
  auto fetch = PlatformServices::RemoteConfig().Fetch(kFetchCacheAgeSeconds);
  StartCoroutine(WatchFetch(fetch, generation));
}

void FirebaseConfig::CancelFetch() { fetchCancelRequested_ = true; }

// Checks once per frame, in this order: replaced, cancelled, timed out, done. `fetch` is taken by
// value because the coroutine goes on after StartFetch has returned, when a reference to its local
// would dangle.
engine::Routine FirebaseConfig::WatchFetch(engine::TaskPtr<engine::NoValue> fetch, int generation) {
  float elapsed = 0;
  while (true) {
    // A newer fetch replaced this one.
    if (generation != fetchGeneration_) co_return;
    if (fetchCancelRequested_) {
      LogData::Log("Fetch operation was cancelled.");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_CANCELLED);
      co_return;
    }
    // The time-out wins over a completion seen in the same frame: a fetch is used only when it
    // finished within the watchdog's time.
    if (elapsed >= kFetchTimeout) {
      LogData::Log("Fetch timed out.");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_TIMED_OUT);
      // An activation that ends after this point no longer applies its values.
      IsDataFound = true;
      co_return;
    }
    if (fetch->IsDone()) {
      LogData::Log("Fetch Completed.");
      AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_COMPLETED);
      ProcessFetch(*fetch);
      co_return;
    }
    co_await engine::NextFrame{};
    // Time is added after the wait, so the first pass always sees 0. With frames of 0.5 s, the
    // tenth wait brings the sum to 5.0 and the next check times out, even if the fetch finished in
    // that frame.
    elapsed += engine::Time::deltaTime();
  }
}

// The task's own state only shapes the log, the failure event and `reason`, for example "Faulted:
// " plus the error text. Whether to activate is decided by the service's LastFetch, so a completed
// task can still end in the failure branch, with the reason "Completed".
void FirebaseConfig::ProcessFetch(const engine::PlatformTask<engine::NoValue>& fetch) {
  LogData::Log("Processing fetch completion.");
  std::string reason = TaskStatusName(fetch.Status());
  if (fetch.IsCancelled()) {
    LogData::Log("Fetch Canceled.");
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_FAILED, {{"reason", "Canceled"}});
  } else if (fetch.IsFaulted()) {
    LogData::Log("Fetch Faulted: " + fetch.Error());
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_FETCH_FAILED, {{"reason", "Faulted"}});
    reason += ": " + fetch.Error();
  } else {
    LogData::Log("Fetch Successful.");
  }
  auto& service = PlatformServices::RemoteConfig();
  engine::LastFetchStatus status = service.LastFetch();
  if (status != engine::LastFetchStatus::Success) {
    LogData::Log("Event : Firebase Remote Config Fetch Failed.");
    LogData::Log(std::string("Firebase Data Fetching Faced Issues : ") + FetchStatusName(status) + " With Reason of " +
                 reason);
    IsDataFound = true;
    return;
  }
  engine::Ref<FirebaseConfig> self(this);
  service.Activate()->Then([self](const engine::PlatformTask<bool>& t) {
    if (FirebaseConfig* me = self.get()) me->OnActivated(t);
  });
}

void FirebaseConfig::OnActivated(const engine::PlatformTask<bool>& task) {
  if (!task.IsCompleted() || !*task.Result()) {
    LogData::Log("Failed to activate fetched data: " + (task.IsFaulted() ? task.Error() : std::string("refused")));
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATE_FAILED);
    return;
  }
  if (!IsDataFound) {
    ApplyRemoteValues();
    std::string uniqueId = StoredUniqueId();
    if (!uniqueId.empty()) {
      PlatformServices::Analytics().SetUserId(uniqueId);
      LogData::Log("User ID set: " + engine::Log::Redact(uniqueId));
    }
    // Saving comes after ApplyRemoteValues so that the file holds the new values. A failed save is
    // logged and does not undo them.
    if (SaveAppliedConfig) {
      std::string error;
      if (!Tobrel::Demo::FileHandler::SaveToJSON(FirebaseData::ToJson(FirebaseData::Data()), StaticData::DefaultData,
                                                 &error))
        LogData::LogError("Exception during file save: " + error);
    }
  }
  // Reports the activation itself, and is also reached when IsDataFound kept the values from being
  // applied.
  LogData::Log("Firebase Remote Config data activated successfully.");
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::FIREBASE_REMOTE_CONFIG_ACTIVATED);
}

void FirebaseConfig::InitFCM() {
  try {
    LogData::Log("Init FCM");
    auto& messaging = PlatformServices::Messaging();
    // Removing the old handler first lets InitFCM run again without storing each token twice.
    // Subscribing before registration is switched on means that a token delivered early is not
    // missed.
    messaging.TokenReceived.Unsubscribe(this);
    messaging.TokenReceived.Subscribe(
        this, [this](const std::string& token) { StoreToken(token, "Received Registration Token: "); });
    messaging.SetTokenRegistrationOnInit(true);
    engine::Ref<FirebaseConfig> self(this);
    // The token may arrive both here and through TokenReceived; both paths write the same setting,
    // so the later one wins. A failed request shows up in this task, not in the catch below.
    messaging.GetToken()->Then([self](const engine::PlatformTask<std::string>& t) {
      FirebaseConfig* me = self.get();
      if (!me) return;
      if (!t.IsCompleted()) {
        LogData::Log("Fetching FCM token failed: " + t.Error());
        return;
      }
      me->StoreToken(*t.Result(), "FCM Token: ");
    });
    LogData::Log("FCM initialization successful.");
  } catch (const std::exception& e) {
    LogData::LogError(std::string("EXCEPTION - InitFCM: ") + e.what());
  }
}

void FirebaseConfig::StoreToken(const std::string& token, const char* logPrefix) {
  // An empty token leaves the previously stored one in place.
  if (token.empty()) {
    LogData::Log("Token is null or empty.");
    return;
  }
  // Continuations run on the main thread, where the settings store is written.
  LogData::Log(logPrefix + engine::Log::Redact(token));
  engine::SettingsStore::Current().SetString(StaticData::FCM_TOKEN, token);
}

void FirebaseConfig::ExportData() const {
  LogData::Log("Remote configuration: " + FirebaseData::ToJson(FirebaseData::Data()));
}

bool FirebaseConfig::IsDeviceIpad() {
  if (engine::DeviceInfo::DeviceModel().find("iPad") != std::string::npos) return true;
  int h = engine::DeviceInfo::ScreenHeight();
  int w = engine::DeviceInfo::ScreenWidth();
  // Guards the division below against a zero size; an unknown screen counts as not an iPad.
  if (h <= 0 || w <= 0) return false;
  // Taking the longer side over the shorter makes the orientation irrelevant, and the casts avoid
  // integer division. 2048 x 1536 gives 1.33 and passes; 1920 x 1080 gives 1.78 and does not.
  float big = static_cast<float>(std::max(w, h));
  float small = static_cast<float>(std::min(w, h));
  return big / small < 1.4f;
}
