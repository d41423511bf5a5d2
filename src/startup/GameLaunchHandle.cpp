/*
 * Runs the launch screen as one coroutine that goes through configuration, login, notification
 * permission, privacy policy, update check and map load in turn, moving a weighted progress bar as
 * steps finish. Services and popups answer through callbacks that set flags, and the coroutine
 * polls those flags. Start binds buttons and turns input off; the steps begin when
 * OnboardingSequence is called. The map loads in the background with its activation held until
 * EnterGame releases it, which also ends the coroutine's last waits.
 */
#include "src/startup/GameLaunchHandle.h"

#include <charconv>
#include <numeric>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Window.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/Extends.h"
#include "src/common/InputController.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/common/VersionCompare.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/services/PlayGamesSignIn.h"
#include "src/startup/ProcessConfig.h"
#include "src/startup/StartupTiming.h"
#include "src/ui/AppUpdate.h"
#include "src/ui/Loading.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/PrivacyPolicy.h"
#include "src/ui/StorageNotice.h"

using Tobrel::ProcessConfig;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::Popup;

namespace {

void Sound(std::string_view name) {
  if (PopupHooks::PlaySound) PopupHooks::PlaySound(name);
}

void SetInput(bool on) {
  if (InputController* input = InputController::Instance()) {
    on ? input->EnableInput() : input->DisableInput();
  } else {
    // With no controller object the shared flag is written directly, so the input state is still
    // recorded.
    InputController::CanInput = on;
  }
}

void Record(const char* name) { AnalyticsHelper::TriggerAnalyticsEvent(name); }

// A missing button counts as inactive, which LoadMap relies on when it tests the two entry
// buttons.
bool ActiveButton(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }

void SetShown(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->gameObject().SetActive(on);
}

bool OffScreenAppRun() {
  auto* window = engine::Engine::Current().FindSystem<engine::Window>();
  return window && window->headless();
}

}  // namespace

void GameLaunchHandle::Awake() { instance_ = this; }

void GameLaunchHandle::OnDestroy() {
  // Clears the registration only if it is still this object's, so destroying an older screen does
  // not unregister a newer one.
  if (instance_.get() == this) instance_.reset();
}

void GameLaunchHandle::Start() {
  SetWelcomeText();
  if (SettingBtn) SettingBtn->onClick.AddListener(this, [this] { OnSettingBtn(); });
  BindManualSignIn();
  Record(EVENT_CODE::GAME_LAUNCHED);
  // Input stays off through the automatic steps. The popups that need the player turn it on, and
  // the last bar step turns it on for entry.
  SetInput(false);
}

void GameLaunchHandle::SetWelcomeText() {
  auto& settings = engine::SettingsStore::Current();
  // Tests that the keys exist, not their values. Sequence writes the session count only after
  // login, so a first launch still counts as new here.
  const bool returning = settings.HasKey(StaticData::SESSION_COUNT) || settings.HasKey(StaticData::USER_UNIQUE_ID);
  if (!returning || Strings.empty()) {
    SetTaskName(kFirstLaunchText);
    return;
  }
  const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(Strings.size()));
  SetTaskName(Strings[static_cast<size_t>(pick)]);
}

void GameLaunchHandle::SetTaskName(const std::string& text) { InterfaceData::SetTexts(ProcessText.get(), text); }

// Play and the two login buttons are shown as opposites. LoadMap reads Play and guest both being
// active as a sign that this has not been applied yet.
void GameLaunchHandle::SetLoginButton(bool success) {
  SetShown(PlayBtn, success);
  SetShown(GoogleLoginBtn, !success);
  SetShown(GuestLoginBtn, !success);
}

void GameLaunchHandle::OnSettingBtn() {
  Sound("ButtonClick");
  if (ProcessConfig::InProcess(false)) return;
  AnalyticsHelper::TriggerAnalyticsEvent("on_settings_btn");
  if (MenuManager* menu = MenuManager::Instance()) menu->ShowPopupByName("Setting");
}

std::string GameLaunchHandle::AppVersionText() { return engine::DeviceInfo::AppVersion(); }

bool GameLaunchHandle::IsOlderThan(float remoteVersion) {
  // The remote numbers are floats ("1.1"); the app's version is compared with them as dotted
  // whole numbers, so "1.10" is newer than "1.9". A remote 0 asks for nothing.
  if (!(remoteVersion > 0)) return false;
  char text[32];
  // to_chars writes the shortest text that reads back as the same float, so 1.1f becomes "1.1" and
  // not a long decimal tail. It adds no terminator, hence the explicit length below. An app at
  // "1.0.5" is then older than "1.1".
  auto [end, error] = std::to_chars(text, text + sizeof text, remoteVersion);
  if (error != std::errc()) return false;
  return VersionCompare::CompareVersions(AppVersionText(), std::string_view(text, static_cast<size_t>(end - text))) < 0;
}

// Decides whether the update popup appears at all. ForceUpdate plays no part here: with
// ForceUpdate at 1 and both version numbers at 0 the check passes with no popup.
bool GameLaunchHandle::IsUpdateRequire() {
  const auto& c = FirebaseData::ConstantData();
  return IsOlderThan(c.NormalUpdate) || IsOlderThan(c.MinSupportedVersion);
}

// Read by UpdateCheck only after IsUpdateRequire has said yes; it chooses between a popup that can
// be put off and one that holds the player.
bool GameLaunchHandle::IsForceUpdateRequire() {
  const auto& c = FirebaseData::ConstantData();
  return c.ForceUpdate == 1 || IsOlderThan(c.MinSupportedVersion);
}

void GameLaunchHandle::MarkTaskComplete(int i, std::function<void()> done) {
  // A step counts once. An index out of range or a repeated call returns without running `done`.
  if (i < 0 || i >= totalSteps || taskCompletionFlags[static_cast<size_t>(i)]) return;
  taskCompletionFlags[static_cast<size_t>(i)] = true;
  // The target is the sum of the weights up to and including step i, so finishing a later step
  // also covers earlier ones that were not marked. With weights 10, 20 and 30, finishing step 2
  // aims at 60 whether or not step 1 was marked.
  const float target = std::accumulate(taskWeights.begin(), taskWeights.begin() + i + 1, 0.0f);
  if (target > progressTarget()) progressTargets_.push_back(target);
  if (target <= totalProgress) {
    // Nothing to animate; the step's follow-up still runs.
    if (done) done();
    return;
  }
  // Two running tweens would both write totalProgress, so the old one is stopped first. The new
  // one starts from the value reached so far, which keeps the bar from jumping.
  currentProgressTween.Kill();
  currentProgressTween = engine::Tweens::Float(this, totalProgress, target, kBarTweenSeconds, [this](float v) {
                           totalProgress = v;
                           if (engine::Slider* s = LoadingSlider.get()) s->SetValueWithoutNotify(v);
                         }).SetUpdate(true);
  if (done) currentProgressTween.OnComplete(std::move(done));
}

float GameLaunchHandle::MapLoadProgress() const { return mapLoad_ ? mapLoad_->progress() : 0.0f; }

void GameLaunchHandle::OnboardingSequence() {
  // A second call is logged and dropped; two sequences would share the same flags and log the
  // player in twice.
  if (sequenceStarted_) {
    LogData::LogWarning("Onboarding already running.");
    return;
  }
  sequenceStarted_ = true;
  StartupTiming::MarkSequenceStart();
  StartCoroutine(Sequence());
}

engine::Routine GameLaunchHandle::Sequence() {
  // Steps wait here, in this routine: an awaited routine that waits resumes this one only a frame
  // after it ends. The privacy and update steps wait only for the player.
  LogData::Log("Onboarding started");
  co_await engine::WaitSeconds{0.5f};
  {
    // Plain captures only in awaited predicates: the frame keeps `reported` alive.
    std::shared_ptr<bool> reported = ReadLocalDataAndServices();
    const bool* done = reported.get();
    // There is no time limit here, so the configuration service has to call back on failure as
    // well as on success. The flag may already be set if it answered within the call.
    if (!*done) co_await engine::WaitUntil{[done] { return *done; }};
    isFirebaseInitialized = true;
  }
  MarkTaskComplete(0);
  Record(EVENT_CODE::FIREBASE_INITIALIZATION_SUCCESS);

  SignInAndLogin();
  // Holds the step for at least a second even when the login reports at once; the flag is then
  // tested before waiting further.
  co_await engine::WaitSeconds{1.0f};
  // The offline login reports twice in one call; the player data is announced once, after it.
  if (!loginReported_) co_await engine::WaitUntil{[this] { return loginReported_; }};
  if (Tobrel::UserDataHandle* owner = Tobrel::UserDataHandle::Instance()) owner->OnDataReceive();
  isLoginCompleted = true;
  MarkTaskComplete(1);
  Record(EVENT_CODE::LOGIN);
  auto& settings = engine::SettingsStore::Current();
  // Must come before the count is written, because the missing key is what marks a first session.
  // The line after it then stores 0 + 1 = 1.
  if (!settings.HasKey(StaticData::SESSION_COUNT)) Record(EVENT_CODE::USER_OPEN);
  settings.SetInt(StaticData::SESSION_COUNT, settings.GetInt(StaticData::SESSION_COUNT, 0) + 1);

  // Null means permission was already given, so nothing is awaited. Otherwise `request` stays in
  // scope for the whole wait and keeps the object behind the plain pointer alive.
  if (std::shared_ptr<engine::PermissionRequest> request = StartNotificationPermission()) {
    const engine::PermissionRequest* pending = request.get();
    if (pending->Status() == engine::PermissionStatus::Pending)
      co_await engine::WaitWhile{[pending] { return pending->Status() == engine::PermissionStatus::Pending; }};
    FinishNotificationPermission(*request);
  }
  MarkTaskComplete(2);
  // Recorded once the step is over, whatever the player answered.
  Record(EVENT_CODE::ALLOW_NOTIFICATION);

  co_await PrivacyPolicyStep();
  MarkTaskComplete(3);
  Record(EVENT_CODE::PRIVACY_POLICY);

  co_await UpdateCheck();
  // Step 4 is the last one marked in this routine. LoadMap marks step 6, whose target also takes
  // in the weight of step 5.
  MarkTaskComplete(4);
  Record(EVENT_CODE::CHECK_FOR_UPDATE);

  co_await LoadGame();
}

// Returns a flag that turns true when the configuration service has reported. It is shared because
// both the waiting coroutine and the service's callback hold it, and either may finish first.
std::shared_ptr<bool> GameLaunchHandle::ReadLocalDataAndServices() {
  if (GameDataHandle* data = GameDataHandle::Instance()) {
    data->ReadDefaults([](bool ok) {
      if (ok) {
        LogData::Log("Default data read successfully.");
      } else {
        LogData::LogError("Failed to read default data.");
      }
    });
  } else {
    LogData::LogError("Failed to read default data.");
  }
  if (engine::SettingsStore::Current().FellBackToMemory()) Tobrel::Scripts::CommonUI::StorageNotice::Show();
  auto reported = std::make_shared<bool>(false);
  if (FirebaseConfig* config = FirebaseConfig::Instance()) {
    // The success value is ignored on purpose of the wait: a failed initialisation also sets the
    // flag, and the launch goes on.
    config->Initialize([reported](bool) { *reported = true; });
  } else {
    LogData::LogError("[Launch] No configuration service; continuing with the built-in configuration.");
    *reported = true;
  }
  return reported;
}

void GameLaunchHandle::SignInAndLogin() {
  // Cleared before the request, since the callbacks may run inside the call and set it straight
  // away.
  loginReported_ = false;
  engine::Ref<GameLaunchHandle> self(this);
  // Sign-in leads to the backend login whether it succeeded or not; the result only changes which
  // buttons are shown. The login's own result is ignored too, so a failed login still releases the
  // sequence. The reference is tested in both callbacks because the screen may be gone by the time
  // they run.
  auto onSignIn = [self](bool success) {
    if (!self) return;
    ProcessConfig::IsSigning = false;
    if (success) {
      LogData::Log("[Google Play Games] Sign-in successful.");
    } else {
      LogData::LogError("[Google Play Games] Sign-in failed.");
    }
    self->SetLoginButton(success);
    if (ServerDataConfig* backend = ServerDataConfig::Instance()) {
      backend->RequestLoginUserData([self](bool, const std::string&) {
        if (self) self->loginReported_ = true;
      });
    } else {
      LogData::LogError("[Launch] No backend client; continuing with the local record.");
      self->loginReported_ = true;
    }
  };
  if (PlayGamesSignIn* signIn = PlayGamesSignIn::Instance()) {
    signIn->SignIn(onSignIn);
  } else {
    // No sign-in service is handled as a failed sign-in, so the login request is still made.
    onSignIn(false);
  }
}

void GameLaunchHandle::BindManualSignIn() {
  PlayGamesSignIn* signIn = PlayGamesSignIn::Instance();
  if (!signIn) return;
  InterfaceData::SetEvents(GoogleLoginBtn.get(), [] {
    Sound("ButtonClick");
    // The service is looked up again at the click instead of keeping the pointer from binding
    // time.
    if (PlayGamesSignIn* s = PlayGamesSignIn::Instance()) s->ManualSignIn();
  });
  engine::Ref<GameLaunchHandle> self(this);
  // The hooks belong to the sign-in service and can be called after this screen is destroyed, so
  // they hold checked references and shared state, not a bare `this`.
  auto& hooks = signIn->manualHooks;
  // The loading popup is closed even when the launch screen is gone by then.
  auto loading = std::make_shared<engine::Ref<Popup>>();
  hooks.showLoading = [loading](std::function<void()> onShown) {
    MenuManager* menu = MenuManager::Instance();
    using Tobrel::Scripts::CommonUI::Popups::Loading;
    // `onShown` is passed as a copy because the fallback below still needs it. Without a popup it
    // is called directly, so the sign-in that waits for it can continue.
    Loading* popup = menu ? menu->ShowPopup<Loading>(onShown) : nullptr;
    if (!popup) {
      onShown();
      return;
    }
    *loading = popup;
  };
  hooks.closeLoading = [loading] {
    if (Popup* popup = loading->get()) popup->Close();
    loading->reset();
  };
  hooks.setLoginButton = [self](bool signedIn) {
    if (self) self->SetLoginButton(signedIn);
  };
  hooks.showNoInternet = [](const std::string&, const std::string&) {
    if (MenuManager* menu = MenuManager::Instance()) menu->ShowPopupByName("NoInternet");
  };
}

// Returns null when permission already exists, otherwise the request for the caller to poll.
// IsInitialized keeps the channel from being registered again on a later call.
std::shared_ptr<engine::PermissionRequest> GameLaunchHandle::StartNotificationPermission() {
  auto& notifications = engine::PlatformServices::Notifications();
  if (notifications.IsPermitted()) {
    isNotificationPermissionGranted = true;
    return nullptr;
  }
  if (!IsInitialized) {
    notifications.RegisterChannel({"notifications", "Notifications", "Game notifications"});
    IsInitialized = true;
  }
  return notifications.RequestPermission();
}

void GameLaunchHandle::FinishNotificationPermission(const engine::PermissionRequest& request) {
  LogData::Log(std::string("Request : ") + engine::PermissionStatusName(request.Status()));
  // Any status other than Granted counts as no permission; the sequence carries on either way.
  isNotificationPermissionGranted = request.Status() == engine::PermissionStatus::Granted;
}

engine::Routine GameLaunchHandle::PrivacyPolicyStep() {
  auto& settings = engine::SettingsStore::Current();
  // The step is skipped if acceptance was stored earlier or the configuration does not ask for it.
  if (settings.GetInt(StaticData::USER_PRIVACY_POLICY_ACCEPTED, 0) == 1 || !FirebaseData::IsPrivacyPolicyRequire()) {
    co_return;
  }
  MenuManager* menu = MenuManager::Instance();
  using Tobrel::Scripts::CommonUI::Popups::PrivacyPolicy;
  // Input was turned off in Start, so it is turned on once the popup is shown and off again when
  // it has closed; otherwise the player could not press the button.
  PrivacyPolicy* popup = menu ? menu->ShowPopup<PrivacyPolicy>([] { SetInput(true); }) : nullptr;
  if (!popup) {
    LogData::LogError("[Launch] The privacy policy could not be shown; continuing without consent.");
    co_return;
  }
  engine::Ref<GameLaunchHandle> self(this);
  InterfaceData::SetEvents(popup->closeButton.get(), [self, popup = engine::Ref<PrivacyPolicy>(popup)] {
    Sound("ButtonClick");
    // Stored first and without needing the launch screen, so the acceptance is kept even if `self`
    // is gone.
    engine::SettingsStore::Current().SetInt(StaticData::USER_PRIVACY_POLICY_ACCEPTED, 1);
    if (self) self->isPrivacyPolicyAccepted = true;
    if (popup) popup->Close([] { SetInput(false); });
  });
  // The close button's handler is what sets this flag here, so the step lasts until the player
  // presses it.
  if (!isPrivacyPolicyAccepted) co_await engine::WaitUntil{[this] { return isPrivacyPolicyAccepted; }};
}

void GameLaunchHandle::CloseUpdatePopup(bool enableInputAfter) {
  MenuManager* menu = MenuManager::Instance();
  auto* popup = menu ? menu->GetPopupOpened<Tobrel::Demo::AppUpdate>() : nullptr;
  engine::Ref<GameLaunchHandle> self(this);
  // Runs when the popup has finished closing, or at once if none is open. Setting the flag here
  // keeps the sequence from moving on while the popup is still on screen.
  auto after = [self, enableInputAfter] {
    Sound("ButtonClick");
    if (self) self->isUpdateCheckComplete = true;
    SetInput(enableInputAfter);
  };
  if (popup) {
    popup->Close(after);
  } else {
    after();
  }
}

engine::Routine GameLaunchHandle::UpdateCheck() {
  SetTaskName("Checking for Updates");
  if (!IsUpdateRequire()) {
    isUpdateCheckComplete = true;
    co_return;
  }
  // With the app at 1.0.5, NormalUpdate 1.1 and the other two settings at 0, the update is
  // optional. With MinSupportedVersion 1.1 it is forced.
  const bool forced = IsForceUpdateRequire();
  MenuManager* menu = MenuManager::Instance();
  auto* popup = menu ? menu->ShowPopup<Tobrel::Demo::AppUpdate>([] { SetInput(true); }) : nullptr;
  if (!popup) {
    LogData::LogError("[Launch] The update popup could not be shown.");
    // A required update still holds the player here; an optional one does not.
    if (!forced) isUpdateCheckComplete = true;
  } else {
    popup->SetUpdatePopup(forced);
    engine::Ref<GameLaunchHandle> self(this);
    // Shared by the close and remind-later buttons. When the update is forced it returns before
    // CloseUpdatePopup, so the popup stays open and the wait at the end of this routine goes on.
    auto later = [self, forced] {
      Sound("ButtonClick");
      if (forced) {
        LogData::Log("You Must Need To Download Newer Version.");
        return;
      }
      if (self) self->CloseUpdatePopup(false);
    };
    InterfaceData::SetEvents(popup->closeButton.get(), later);
    InterfaceData::SetEvents(popup->BtnRemindLater.get(), later);
    InterfaceData::SetEvents(popup->BtnUpdate.get(), [self, forced] {
      Sound("ButtonClick");
      // The page opens in both cases, but only an optional update then closes the popup and lets
      // the launch continue.
      Veskato::Extends::OpenURL(GameDataHandle::ConstantData().AppURL);
      if (forced) {
        LogData::Log("You Must Need To Download Newer Version.");
        return;
      }
      if (self) self->CloseUpdatePopup(true);
    });
  }
  if (!isUpdateCheckComplete) co_await engine::WaitUntil{[this] { return isUpdateCheckComplete; }};
}

engine::Routine GameLaunchHandle::LoadGame() {
  SetTaskName("Loading Game...");
  // The map loads in the background during the wait (held: it is entered only through Play).
  StartMapLoad();
  co_await engine::WaitSeconds{1.0f};
  Record(EVENT_CODE::GAME_STARTED);
  Record(NetworkData::IsInternetConnection() ? EVENT_CODE::INTERNET_CONNECTION_AVAILABLE
                                             : EVENT_CODE::INTERNET_CONNECTION_NOT_AVAILABLE);
  // Calls StartMapLoad again, which does nothing if the load above was created and tries once more
  // if it was not.
  co_await LoadMap();
  if (!isGameStarted) co_await engine::WaitUntil{[this] { return isGameStarted; }};
}

void GameLaunchHandle::StartMapLoad() {
  if (mapLoad_) return;
  mapLoad_ = engine::Engine::Current().scenes().LoadSceneAsync("map");
  // Holding activation keeps the launch screen up after the map is ready, until EnterGame sets
  // this to true.
  if (mapLoad_) mapLoad_->allowSceneActivation = false;
}

engine::Routine GameLaunchHandle::LoadMap() {
  LogData::Log("start Loading");
  StartMapLoad();
  if (!mapLoad_) {
    LogData::LogError("[Launch] The map scene is not registered.");
    co_return;
  }
  while (!mapLoad_->IsDone() && !isGameStarted) {
    // Activation is held, so readiness is judged by progress and not by IsDone. Entry also waits
    // until Play and guest are not both active, and entryBound_ makes the block run once.
    if (!entryBound_ && mapLoad_->progress() >= 0.9f && !(ActiveButton(PlayBtn) && ActiveButton(GuestLoginBtn))) {
      entryBound_ = true;
      // The follow-up runs when the bar reaches its target, or inside this call if there is
      // nothing left to animate, so the slider is not hidden halfway.
      MarkTaskComplete(6, [this] {
        SetInput(true);
        if (LoadingSlider) LoadingSlider->gameObject().SetActive(false);
        if (UserControlBtn) UserControlBtn->SetActive(true);
        // An AutoEnter that is set wins in both directions; when it is unset, a run with a
        // headless window enters by itself, as nobody is there to press Play.
        if (AutoEnter.value_or(OffScreenAppRun())) EnterGame();
      });
      BindEntryButtons();
    }
    co_await engine::NextFrame{};
  }
}

void GameLaunchHandle::BindEntryButtons() {
  // Both buttons do the same thing: by this point the login has already reported, so guest entry
  // needs no further request.
  InterfaceData::SetEvents(PlayBtn.get(), [this] { EnterGame(); });
  InterfaceData::SetEvents(GuestLoginBtn.get(), [this] { EnterGame(); });
  InterfaceData::SetEvents(TermsBtn.get(), [] { Veskato::Extends::OpenURL(GameDataHandle::ConstantData().TermsURL); });
  InterfaceData::SetEvents(PrivacyBtn.get(),
                           [] { Veskato::Extends::OpenURL(GameDataHandle::ConstantData().PrivacyURL); });
  // A link left empty hides its button.
  SetShown(TermsBtn, !GameDataHandle::ConstantData().TermsURL.empty());
  SetShown(PrivacyBtn, !GameDataHandle::ConstantData().PrivacyURL.empty());
}

void GameLaunchHandle::EnterGame() {
  // A second press does nothing, and neither does a press without a map load to release.
  if (isGameStarted || !mapLoad_) return;
  Sound("ButtonClick");
  mapLoad_->allowSceneActivation = true;
  if (auto* loading = dynamic_cast<Popup*>(Loading.get())) {
    loading->Close([] {
      // The active scene is read when the popup has closed, not at the press, so listeners get
      // whichever scene is active by then.
      if (ProcessConfig::OnSceneLoadedCallback.HasListeners())
        ProcessConfig::OnSceneLoadedCallback.Invoke(engine::Engine::Current().scenes().activeScene());
    });
  }
  if (ProcessConfig* process = ProcessConfig::Instance())
    process->CheckEvent(engine::Engine::Current().scenes().activeScene());
  // Ends both the polling loop in LoadMap and the final wait in LoadGame.
  isGameStarted = true;
}
