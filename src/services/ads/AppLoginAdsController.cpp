/*
 * Runs the advert start-up as a chain of callbacks and later-frame actions, then serves as the
 * static entry to the format controllers. Control goes from Start through OnConsentUpdated,
 * StartupRoutine and InitializeService to OnSdkInitialized, and FinishStartup ends the wait on
 * success, failure or timeout. Queued actions that touch the controller hold an engine::Ref and
 * test it first, since the object may be gone by then. The consent flags must reach the service
 * before InitializeSdk. The show entries put the loading popup in front and close it before they
 * answer.
 */
#include "src/services/ads/AppLoginAdsController.h"

#include <memory>

#include "engine/platform/PlatformServices.h"
#include "engine/storage/DataFolder.h"
#include "src/common/AssetPath.h"
#include "src/common/LogData.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/ads/AdExtenstion.h"
#include "src/services/ads/AppOpenAds.h"
#include "src/services/ads/BannerAds.h"
#include "src/services/ads/InterstitialAds.h"
#include "src/services/ads/RewardedAds.h"
#include "src/ui/LoadingAd.h"
#include "src/ui/MenuManager.h"

using engine::PlatformServices;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Popups::LoadingAd;

namespace {

constexpr const char* kSettingsAsset = "config/adverts.json";

// A key that is missing or holds another type gives the fallback: a number under "banner" yields
// "local-banner" instead of an exception.
std::string Text(const nlohmann::json& j, const char* key, const char* fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

// Runs once, whichever of its copies is called.
std::function<void()> Once(std::function<void()> fn) {
  // Copies of the returned function share this slot, so a call through one of them uses up the
  // callback for the others.
  auto slot = std::make_shared<std::function<void()>>(std::move(fn));
  return [slot] {
    // The callback leaves the slot before it runs, so a nested call finds nothing to run. The
    // explicit null is needed because a moved-from std::function has an unspecified state.
    auto run = std::move(*slot);
    *slot = nullptr;
    if (run) run();
  };
}

void CloseLoadingAd() {
  if (LoadingAd* popup = MenuManager::LoadingAd()) popup->Close();
  MenuManager::SetLoadingAdHandle(nullptr);
}

// Shows the loading popup and runs `then` once it has opened (at once without a popup).
void BehindLoadingPopup(std::function<void()> then) {
  MenuManager* menu = MenuManager::Instance();
  // `then` is passed without a move because the fallback below still needs it when no popup can be
  // made.
  LoadingAd* popup = menu ? menu->ShowPopup<LoadingAd>(then) : nullptr;
  if (!popup) {
    then();
    return;
  }
  MenuManager::SetLoadingAdHandle(popup);
}

}  // namespace

AppLoginAdsController* AppLoginAdsController::Instance() { return instance_.get(); }

AppLoginAdsController* AppLoginAdsController::Ensure() {
  if (AppLoginAdsController* c = Instance()) return c;
  const nlohmann::json settings =
      engine::LocalAdvertSettings::LoadMergedJson(AssetPath(kSettingsAsset), engine::DataFolder::Path());
  // A headless run has nobody to close an advert or answer a form, so adverts close themselves and
  // the consent popup is off in the base settings.
  const bool headless = engine::Engine::Current().headless();
  engine::LocalAdvertSettings network;
  network.autoClose = headless;
  engine::LocalConsentSettings consent;
  consent.popup = !headless;
  const nlohmann::json none = nlohmann::json::object();
  // Must come before the format components are added, since AppOpenAds subscribes to the advert
  // service's events when it is enabled.
  PlatformServices::ConfigureLocalAdverts(
      engine::LocalAdvertSettings::FromJson(settings.value("network", none), network),
      engine::LocalConsentSettings::FromJson(settings.value("consent", none), consent));

  engine::GameObject* go = engine::GameObject::Create("AppLoginAdsController");
  engine::DontDestroyOnLoad(go);
  auto* c = go->AddComponent<AppLoginAdsController>();
  // Awake destroys the object when another controller is already registered. That one is returned,
  // and the duplicate gets no format controllers.
  if (go->IsDestroying()) return Instance();
  const nlohmann::json units = settings.value("units", none);
  auto* rewarded = go->AddComponent<RewardedAds>();
  rewarded->adUnitId = Text(units, "rewarded", "local-rewarded");
  auto* interstitial = go->AddComponent<InterstitialAds>();
  interstitial->adUnitId = Text(units, "interstitial", "local-interstitial");
  auto* appOpen = go->AddComponent<AppOpenAds>();
  appOpen->adUnitId = Text(units, "appOpen", "local-appopen");
  auto* banner = go->AddComponent<BannerAds>();
  banner->adUnitId = Text(units, "banner", "local-banner");
  c->rewardedAdController = rewarded;
  c->interstitialAdController = interstitial;
  c->appOpenAdController = appOpen;
  c->bannerAdController = banner;
  c->SDK_KEY = Text(settings, "sdkKey", "");
  c->testDeviceHashedId = Text(settings, "testDeviceHashedId", "");
  if (auto it = settings.find("testDevices"); it != settings.end() && it->is_array())
    for (const auto& id : *it)
      if (id.is_string()) c->TEST_DEVICE_ID.push_back(id.get<std::string>());
  return c;
}

// The first controller keeps the registration; a later one destroys its whole game object and
// leaves instance_ untouched.
void AppLoginAdsController::Awake() {
  if (AppLoginAdsController* other = instance_.get(); other && other != this) {
    engine::Engine::Current().Destroy(&gameObject());
    return;
  }
  instance_ = this;
}

void AppLoginAdsController::OnDestroy() {
  // A duplicate being destroyed must not clear the registration of the live controller, hence the
  // comparison.
  if (instance_.get() == this) instance_ = engine::Ref<AppLoginAdsController>();
  // The handler subscribed in InitializeService captures a raw `this`, so it must not outlive the
  // component.
  PlatformServices::Adverts().OnSdkInitializedEvent.Unsubscribe(this);
}

void AppLoginAdsController::OnEnable() {
  BannerAds::OnBannerAdUpdate.Subscribe(this, [] { LogData::Log("Banner Status Updated!"); });
}

void AppLoginAdsController::OnDisable() { BannerAds::OnBannerAdUpdate.Unsubscribe(this); }

bool AppLoginAdsController::IsInitialized() {
  const AppLoginAdsController* c = Instance();
  return c && c->isInitialized;
}
// Null without a controller, and also until Ensure has assigned the format controllers, so callers
// of these lookups have to test the result.
BannerAds* AppLoginAdsController::Banner() { return Instance() ? Instance()->bannerAdController.get() : nullptr; }
AppOpenAds* AppLoginAdsController::AppOpen() { return Instance() ? Instance()->appOpenAdController.get() : nullptr; }
InterstitialAds* AppLoginAdsController::Interstitial() {
  return Instance() ? Instance()->interstitialAdController.get() : nullptr;
}
RewardedAds* AppLoginAdsController::Rewarded() { return Instance() ? Instance()->rewardedAdController.get() : nullptr; }

bool AppLoginAdsController::IsRewardedAdFound() {
  RewardedAds* r = Rewarded();
  return r && r->IsRewardedAd();
}

const std::string& AppLoginAdsController::CountryCode() {
  // Gives the returned reference something lasting to point to when there is no controller. With a
  // controller the text stays empty until the SDK reports success.
  static const std::string none;
  return Instance() ? Instance()->countryCode_ : none;
}

void AppLoginAdsController::RunOnMainThread(std::function<void()> action) {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) {
    LogData::LogError("[AppLovinAds] Main thread dispatcher is missing; the action is dropped.");
    return;
  }
  // Always on a later frame, also when queued by an action the dispatcher is running.
  e->dispatcher().EnqueueNextFrame(std::move(action));
}

void AppLoginAdsController::UpdateParameter() {
  auto& service = PlatformServices::Adverts();
  service.SetExtraParameter("is_paid_user", ServerDataExtension::IsAdsRemove() ? "true" : "false");
  service.SetExtraParameter("user_level", std::to_string(ServerDataExtension::CurrentLevelIndex()));
  service.SetExtraParameter("content_url", GameDataHandle::ConstantData().AppURL);
}

void AppLoginAdsController::OpenAdInspector() {
  if (!LogData::IsInternalUser()) {
    LogData::Log("Ad Inspector is for developer builds only.");
    return;
  }
  LogData::Log("Opening ad Inspector.");
  PlatformServices::Adverts().ShowMediationDebugger();
}

bool AppLoginAdsController::ConsentRequire() const {
  const auto status = PlatformServices::Consent().Status();
  // Obtained counts as required too, as the consent was given where it had to be asked for. The
  // other statuses give false.
  const bool required = status == engine::ConsentStatus::Required || status == engine::ConsentStatus::Obtained;
  LogData::Log(required ? "[Consent] Consent required based on region."
                        : "[Consent] Consent not required for this region.");
  return required;
}

void AppLoginAdsController::WhenStarted(std::function<void()> fn) {
  if (!fn) return;
  // A late caller is served inside this call; an earlier one waits in the list until
  // FinishStartup.
  if (startupDone_) {
    fn();
    return;
  }
  whenStarted_.push_back(std::move(fn));
}

void AppLoginAdsController::Start() {
  LogData::Log("[Consent] Gathering user consent...");
  engine::Ref<AppLoginAdsController> self(this);
  PlatformServices::Consent().RequestConsentInfoUpdate(
      engine::ConsentRequestParameters{false}, [self](const std::optional<engine::ConsentError>& error) {
        if (self) self->OnConsentUpdated(error.has_value(), error ? error->message : std::string());
      });
}

// Three ways lead to StartupRoutine: a failed update records no consent, a user who still has to
// answer gets the form first, and otherwise the known status is applied directly. An error from
// the form is only logged, since ApplyConsent then judges by the status.
void AppLoginAdsController::OnConsentUpdated(bool failed, const std::string& message) {
  engine::Ref<AppLoginAdsController> self(this);
  if (failed) {
    LogData::Log("[Consent] Error updating consent: " + message);
    RunOnMainThread([self] {
      if (!self) return;
      // Without an answer there is no consent.
      PlatformServices::Adverts().SetHasUserConsent(false);
      self->StartCoroutine(self->StartupRoutine());
    });
    return;
  }
  auto& consent = PlatformServices::Consent();
  if (!consent.CanRequestAds()) {
    consent.LoadAndShowConsentFormIfRequired([self](const std::optional<engine::ConsentError>& error) {
      if (error) LogData::Log("[Consent] Error showing consent form: " + error->message);
      RunOnMainThread([self] {
        if (!self) return;
        self->ApplyConsent();
        // The routine starts one frame after ApplyConsent, the same frame in which the consent
        // flags it queued are due.
        RunOnMainThread([self] {
          if (self) self->StartCoroutine(self->StartupRoutine());
        });
      });
    });
    return;
  }
  RunOnMainThread([self] {
    if (!self) return;
    self->ApplyConsent();
    self->StartCoroutine(self->StartupRoutine());
  });
}

// Reduces the status to one yes or no. NotRequired gives true, Obtained gives true only with
// UserAgreed(), so a form answered with a refusal gives false, and so does Required with no answer
// yet.
void AppLoginAdsController::ApplyConsent() {
  auto& consent = PlatformServices::Consent();
  const engine::ConsentStatus status = consent.Status();
  // Consent only from a user who agreed in the form, or where none is needed.
  const bool hasConsent = status == engine::ConsentStatus::NotRequired ||
                          (status == engine::ConsentStatus::Obtained && consent.UserAgreed());
  LogData::Log(std::string("[AppLovinConsent] User consent - ") + engine::ConsentStatusName(status));
  LogData::Log(std::string("[AppLovinConsent] Applying consent settings - ") + (hasConsent ? "True" : "False"));
  // The flags are set on a later frame. StartupRoutine waits kStartDelay and then queues once
  // more, so they arrive before the SDK starts.
  RunOnMainThread([hasConsent] {
    PlatformServices::Adverts().SetHasUserConsent(hasConsent);
    PlatformServices::Adverts().SetDoNotSell(false);
    LogData::Log("[AppLovinConsent] Consent settings applied successfully.");
  });
}

engine::Routine AppLoginAdsController::StartupRoutine() {
  co_await engine::WaitRealSeconds{kStartDelay};
  // Checked after the wait because the state may have changed meanwhile. initializeRequested_
  // covers an SDK that was asked to start but has not yet answered.
  if (isInitialized) {
    LogData::Log("[AppLovinAds] SDK already initialized.");
    co_return;
  }
  if (initializeRequested_) co_return;
  engine::Ref<AppLoginAdsController> self(this);
  RunOnMainThread([self] {
    if (self) self->InitializeService();
  });
}

void AppLoginAdsController::InitializeService() {
  initializeRequested_ = true;
  LogData::Log("[AppLovinAds] Initializing AppLovin SDK...");
  if (!TEST_DEVICE_ID.empty()) {
    std::string list;
    for (const auto& id : TEST_DEVICE_ID) list += (list.empty() ? "" : ", ") + id;
    LogData::Log("[AppLovinAds] Test devices added: " + list);
  }
  auto& service = PlatformServices::Adverts();
  service.SetVerboseLogging(LogData::IsInternalUser());
  service.SetExtraParameter("google_test_device_hashed_id", testDeviceHashedId);
  // Removing an earlier subscription first keeps a single handler, so one SDK answer is handled
  // once.
  service.OnSdkInitializedEvent.Unsubscribe(this);
  service.OnSdkInitializedEvent.Subscribe(this, [this](const engine::SdkConfiguration* config) {
    // A null configuration is how the service reports failure; it becomes success = false with an
    // empty country code.
    OnSdkInitialized(config != nullptr, config ? config->countryCode : std::string());
  });
  // A service that never answers must not hold the launch.
  InvokeRealtime("StartTimeout", kStartTimeout, [this] {
    if (startupDone_) return;
    LogData::LogWarning("[AppLovinAds] SDK did not report its start; the game goes on without adverts.");
    FinishStartup();
  });
  service.InitializeSdk();
}

void AppLoginAdsController::OnSdkInitialized(bool success, const std::string& countryCode) {
  CancelInvoke("StartTimeout");
  if (!success) {
    LogData::Log("[AppLovinAds] SDK initialization failed.");
    isInitialized = false;
    // A failed start also releases the waiting callbacks, so the launch continues without adverts.
    FinishStartup();
    return;
  }
  isInitialized = true;
  countryCode_ = countryCode;
  LogData::Log("[AppLovinAds] SDK Initialized Successfully.");
  engine::Ref<AppLoginAdsController> self(this);
  RunOnMainThread([self] {
    if (!self) return;
    // The inner action runs a frame after FinishStartup, so the start-up callbacks run before the
    // first loads begin. isInitialized is already true by then, which AppOpenAds::LoadAd requires.
    RunOnMainThread([self] {
      if (!self) return;
      if (InterstitialAds* i = self->interstitialAdController.get()) i->LoadAd();
      if (RewardedAds* r = self->rewardedAdController.get()) r->LoadAd();
      if (AppOpenAds* a = self->appOpenAdController.get()) a->LoadAd();
    });
    self->FinishStartup();
  });
}

void AppLoginAdsController::FinishStartup() {
  if (startupDone_) return;
  // Set before the callbacks run, so a WhenStarted call made inside one runs at once instead of
  // joining a list that is not run again. Moving the list out also keeps the loop apart from the
  // member.
  startupDone_ = true;
  auto callbacks = std::move(whenStarted_);
  whenStarted_.clear();
  for (auto& fn : callbacks) fn();
}

void AppLoginAdsController::ShowInterstitial(std::function<void()> OnCompleteAction, AdPlacement placement) {
  auto done = Once(std::move(OnCompleteAction));
  InterstitialAds* interstitial = Interstitial();
  // Readiness is tested before the rules, so the frequency draw is not spent on a request that has
  // no advert to show.
  if (interstitial && interstitial->IsIntertitialAd() && AdExtenstion::ShowAd(AdExtenstion::INTERTITIAL, placement)) {
    // The popup takes time to open and the controller may be destroyed meanwhile; the caller is
    // then still answered.
    engine::Ref<InterstitialAds> ref(interstitial);
    BehindLoadingPopup([ref, placement, done] {
      if (!ref) {
        CloseLoadingAd();
        done();
        return;
      }
      ref->ShowAd(placement, [done] {
        CloseLoadingAd();
        done();
      });
    });
    return;
  }
  // Reached when nothing is ready and also when the rules refuse. The load is for a later request,
  // and the caller does not wait for it.
  if (interstitial) interstitial->LoadAd();
  done();
}

void AppLoginAdsController::ShowRewarded(std::function<void(bool)> OnCompleteAction) {
  auto slot = std::make_shared<std::function<void(bool)>>(std::move(OnCompleteAction));
  // Works like Once, but with an argument: the first answer empties the shared slot and further
  // ones are ignored.
  auto answer = [slot](bool ok) {
    auto fn = std::move(*slot);
    *slot = nullptr;
    if (fn) fn(ok);
  };
  RewardedAds* rewarded = Rewarded();
  if (!rewarded) {
    answer(false);
    return;
  }
  engine::Ref<RewardedAds> ref(rewarded);
  BehindLoadingPopup([ref, answer] {
    if (!ref) {
      CloseLoadingAd();
      answer(false);
      return;
    }
    // This only obtains an advert and does not show it. True means one is ready, and the caller
    // then starts the show itself.
    ref->RequestInstantAds([answer](bool ok) {
      CloseLoadingAd();
      answer(ok);
    });
  });
}
