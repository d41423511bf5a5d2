/*
 * Runs a game-service sign-in against a time limit and reports at most one result for it. SignIn
 * and ManualSignIn both lead to StartAttempt, which gives one shared Attempt to a watchdog
 * coroutine and to the platform call. Whichever of Watchdog and OnAuthenticated acts first marks
 * the attempt cancelled and reports; the other sees the mark and stops. ProcessConfig::IsSigning
 * turns away overlapping requests at both entry points. A manual result goes on to OnManualResult,
 * which closes the popup and runs the backend login.
 */
#include "src/services/PlayGamesSignIn.h"

#include "engine/platform/PlatformServices.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/startup/ProcessConfig.h"

namespace {
engine::Ref<PlayGamesSignIn> gInstance;
}

// One sign-in attempt; `cancelled` is its cancellation token.
struct PlayGamesSignIn::Attempt {
  // Also set when the attempt finishes, so it means that no further report may come from this
  // attempt.
  bool cancelled = false;
  std::function<void(bool)> report;
};

PlayGamesSignIn* PlayGamesSignIn::Instance() { return gInstance.get(); }

// The component that woke last is the one Instance() returns.
void PlayGamesSignIn::Awake() { gInstance = this; }

void PlayGamesSignIn::Start() { engine::PlatformServices::SignIn().SetDebugLog(true); }

void PlayGamesSignIn::OnDestroy() {
  // From here on neither the watchdog nor an answer still in the queue will call the attempt's
  // report.
  if (current_) current_->cancelled = true;
  // Cleared only when it still points here, so destroying an older component keeps a newer one
  // registered.
  if (gInstance.get() == this) gInstance.reset();
}

void PlayGamesSignIn::SignIn(std::function<void(bool)> callback) {
  using Tobrel::ProcessConfig;
  if (ProcessConfig::IsSigning) {
    LogData::LogError("Signing In Process. Wait For It's Response");
    return;
  }
  auto& service = engine::PlatformServices::SignIn();
  service.Activate();
  ProcessConfig::IsSigning = true;
  // No attempt or watchdog is needed here: the callback runs before SignIn returns.
  if (service.IsAuthenticated()) {
    LogData::Log("[Google Play Games] Already signed in.");
    if (callback) callback(true);
    return;
  }
  LogData::Log("[Google Play Games] Attempting sign-in with timeout...");
  StartAttempt(false, std::move(callback));
}

void PlayGamesSignIn::ManualSignIn() {
  using Tobrel::ProcessConfig;
  auto& service = engine::PlatformServices::SignIn();
  if (service.IsAuthenticated()) {
    LogData::Log("[Google Play Games] Already signed in.");
    return;
  }
  if (ProcessConfig::IsSigning) {
    LogData::Log("[Google Play Games] signing is processing. wait for completion of previous requests.");
    return;
  }
  LogData::Log("[Google Play Games] Manually triggering login...");
  // Set before the popup opens, so a second press is refused while it is still appearing.
  ProcessConfig::IsSigning = true;
  // StartAttempt cancels the old attempt too, but it may run only after the popup has shown; until
  // then an old answer must not report.
  if (current_) current_->cancelled = true;
  current_.reset();
  engine::Ref<PlayGamesSignIn> self(this);
  // The time limit starts inside StartAttempt, so the time the popup takes to open is not counted.
  auto start = [self] {
    if (PlayGamesSignIn* me = self.get())
      me->StartAttempt(true, [self](bool ok) {
        if (PlayGamesSignIn* m = self.get()) m->OnManualResult(ok);
      });
  };
  if (manualHooks.showLoading)
    manualHooks.showLoading(start);
  else
    start();
}

void PlayGamesSignIn::StartAttempt(bool manual, std::function<void(bool)> report) {
  if (current_) current_->cancelled = true;
  auto attempt = std::make_shared<Attempt>();
  attempt->report = std::move(report);
  // Stored before the platform call, so OnDestroy or a newer attempt can cancel this one from the
  // start.
  current_ = attempt;

  engine::MainThreadDispatcher* dispatcher = &engine::Engine::Current().dispatcher();
  engine::Ref<PlayGamesSignIn> self(this);
  // May run on a platform thread: only queue work for the main thread here.
  auto onStatus = [dispatcher, self, attempt](engine::SignInStatus status) {
    dispatcher->Enqueue([self, attempt, status] {
      if (PlayGamesSignIn* me = self.get()) me->OnAuthenticated(attempt, status);
    });
  };
  StartCoroutine(Watchdog(attempt));
  auto& service = engine::PlatformServices::SignIn();
  if (manual)
    service.ManuallyAuthenticate(onStatus);
  else
    service.Authenticate(onStatus);
}

// Checks once per frame. An attempt started at 12.0 s times out on the first frame at or after
// 32.0 s.
engine::Routine PlayGamesSignIn::Watchdog(std::shared_ptr<Attempt> attempt) {
  double deadline = engine::Time::realtimeSinceStartup() + kSignInTimeout;
  while (!attempt->cancelled && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
  // Tested before the timeout, so an answer that won in the last frame stands. This exit is also
  // taken after a normal success or failure.
  if (attempt->cancelled) {
    LogData::Log("Token Request For Cancel Received");
    co_return;
  }
  LogData::LogError("[Google Play Games] Sign-in timed out.");
  // Marked before reporting, so a late platform answer is dropped by OnAuthenticated.
  attempt->cancelled = true;
  if (attempt->report) attempt->report(false);
}

void PlayGamesSignIn::OnAuthenticated(const std::shared_ptr<Attempt>& attempt, engine::SignInStatus status) {
  // The watchdog reported first, or a newer attempt replaced this one.
  if (attempt->cancelled) return;
  attempt->cancelled = true;
  bool ok = false;
  switch (status) {
    case engine::SignInStatus::Success: {
      auto& service = engine::PlatformServices::SignIn();
      std::string id = service.PlayerId();
      std::string name = service.DisplayName();
      // The ID and name are stored before the report runs, so the code it calls can already read
      // them.
      if (ServerDataConfig* config = ServerDataConfig::Instance()) config->PlayGamesID = id;
      auto& store = engine::SettingsStore::Current();
      store.SetString(StaticData::USER_PLAY_GAMES_ID, id);
      store.SetString(StaticData::USER_NAME, name);
      LogData::Log("[Google Play Games] Success: " + name + " logged in with ID " + engine::Log::Redact(id));
      ok = true;
      break;
    }
    case engine::SignInStatus::Canceled:
      LogData::LogWarning("[Google Play Games] Login canceled by user.");
      break;
    default:
      LogData::LogError(std::string("[Google Play Games] Login failed with status: ") +
                        engine::SignInStatusName(status));
      break;
  }
  if (attempt->report) attempt->report(ok);
}

void PlayGamesSignIn::OnManualResult(bool success) {
  // Released before the hooks run, so a hook may start a new sign-in.
  Tobrel::ProcessConfig::IsSigning = false;
  if (manualHooks.closeLoading) manualHooks.closeLoading();
  if (manualHooks.setLoginButton) manualHooks.setLoginButton(success);
  if (success) {
    engine::Ref<PlayGamesSignIn> self(this);
    // The offline login reports twice; the data-received event is raised once.
    auto reported = std::make_shared<bool>(false);
    // Copies of this function share one flag through the shared_ptr; a bool captured by value
    // would let each copy raise the event again.
    auto done = [self, reported] {
      PlayGamesSignIn* me = self.get();
      if (!me || *reported) return;
      *reported = true;
      if (me->manualHooks.onDataReceive) {
        me->manualHooks.onDataReceive();
      } else if (Tobrel::UserDataHandle* owner = Tobrel::UserDataHandle::Instance()) {
        owner->OnDataReceive();
      }
      LogData::Log("[Google Play Games] Manual Sign-in successful.");
      if (me->manualHooks.setLoginButton) me->manualHooks.setLoginButton(true);
    };
    // The hook takes precedence over ServerDataConfig; with neither, the login counts as done at
    // once. The backend's own result is ignored.
    if (manualHooks.backendLogin) {
      manualHooks.backendLogin(done);
    } else if (ServerDataConfig* config = ServerDataConfig::Instance()) {
      config->RequestLoginUserData([done](bool, const std::string&) { done(); });
    } else {
      done();
    }
    return;
  }
  // Reached for a timeout and a cancelled login as well as for a service error.
  if (NetworkData::IsInternetConnection()) {
    LogData::Log("Display ToastMessage!");
    if (manualHooks.showToast) manualHooks.showToast();
  } else if (manualHooks.showNoInternet) {
    manualHooks.showNoInternet(StaticData::NO_INTERNET, StaticData::NO_INTERNET_MESSAGE);
  }
  LogData::LogError("[Google Play Games] Manual Sign-in failed.");
}
