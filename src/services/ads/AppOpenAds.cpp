/*
 * Shows an app open advert when the player returns to the map or game screen, and keeps the next
 * one loading. A pause sets the IsPaused mark, and the resume uses it up and calls ShowAd, which
 * asks the rules and then shows a ready advert or starts a load. The service's events complete the
 * cycle: closing or failing to display lowers the shared ProcessConfig::IsAdDisplaying flag and
 * loads again.
 */
#include "src/services/ads/AppOpenAds.h"

#include "engine/platform/PlatformServices.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/ads/AdExtenstion.h"
#include "src/services/ads/AdRevenue.h"
#include "src/services/ads/AppLoginAdsController.h"
#include "src/startup/ProcessConfig.h"

using engine::AdFormat;
using Tobrel::ProcessConfig;

namespace {
engine::AdvertService& Service() { return engine::PlatformServices::Adverts(); }
}  // namespace

void AppOpenAds::LoadAd() {
  // Despite its name this flag means a load is in progress; LoadRoutine sets it and clears it at
  // its end.
  if (IsInitialized) {
    LogData::Log("App open ad is already loading.");
    return;
  }
  if (!NetworkData::IsInternetConnection()) {
    LogData::Log("Cannot load app open ad: No internet connection.");
    return;
  }
  if (!AppLoginAdsController::IsInitialized()) {
    LogData::Log("Cannot load app open ad: App Lovin Not Initialized.");
    return;
  }
  StartCoroutine(LoadRoutine());
}

engine::Routine AppOpenAds::LoadRoutine() {
  LogData::Log("Starting to load app open ad.");
  IsInitialized = true;
  loaded_ = false;
  // The queued action takes its own copy of the unit id, so it does not depend on this component
  // still existing.
  const std::string unit = adUnitId;
  AppLoginAdsController::RunOnMainThread([unit] { Service().LoadAd(AdFormat::AppOpen, unit); });
  const double until = engine::Time::realtimeSinceStartup() + kLoadTimeout;
  // No load failure event is subscribed here, so a failed load ends at the time limit, and until
  // then LoadAd refuses new requests. An advert arriving later can still be shown, since ShowAd
  // asks the service itself.
  co_await engine::WaitUntil{[this, until] { return loaded_ || engine::Time::realtimeSinceStartup() >= until; }};
  LogData::Log(loaded_ ? "App open ad loading completed." : "App open ad load timed out.");
  IsInitialized = false;
}

void AppOpenAds::ShowAd() {
  if (!AdExtenstion::ShowAd(AdExtenstion::APP_OPEN, AdPlacement::APPOPEN_ON_APP_RESUME)) {
    LogData::Log("[AppOpenAd] Ad display failed: Ad position not enabled.");
    return;
  }
  if (Service().IsAdReady(AdFormat::AppOpen, adUnitId)) {
    AnalyticsHelper::TriggerAnalyticsEvent("APP_OPEN_SHOW");
    // Raised before the service is called, so a pause that comes before the displayed event does
    // not count as the player leaving.
    ProcessConfig::IsAdDisplaying = true;
    LogData::Log("[AppOpenAd] Displaying the app open ad.");
    Service().ShowAd(AdFormat::AppOpen, adUnitId, AdPlacementName(AdPlacement::APPOPEN_ON_APP_RESUME));
    return;
  }
  LogData::Log("[AppOpenAd] Ad is not ready or has expired. Reloading...");
  LoadAd();
}

void AppOpenAds::OnAppStateUpdate() {
  if (!IsPaused) return;
  // Cleared before the show, so one pause leads to at most one attempt, whatever its result.
  IsPaused = false;
  ShowAd();
}

void AppOpenAds::OnApplicationPause(bool paused) {
  if (paused) {
    const std::string scene = engine::Engine::Current().scenes().activeScene().name;
    const bool gameScreen = scene == "map" || scene == "game";
    // Leaving for a purchase, a redirect or another advert sets no mark, so coming back from these
    // shows no app open advert.
    if (gameScreen && !ProcessConfig::IsPurchasing && !ProcessConfig::IsUserRedirect &&
        !ProcessConfig::IsAdDisplaying) {
      IsPaused = true;
      LogData::Log("App paused. Preparing to show app open ad.");
    }
    return;
  }
  OnAppStateUpdate();
}

void AppOpenAds::OnEnable() {
  auto& events = Service().Events(AdFormat::AppOpen);
  events.OnAdLoadedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    // Compared when the event arrives, because Ensure assigns adUnitId only after adding this
    // component.
    if (unit != adUnitId) return;
    LogData::Log("App open ad loaded.");
    loaded_ = true;
  });
  events.OnAdDisplayFailedEvent.Subscribe(
      this, [this](const std::string& unit, const engine::AdError& error, const engine::AdInfo&) {
        if (unit != adUnitId) return;
        LogData::LogWarning("App open ad failed to display: " + error.message);
        // If the flag stayed set, OnApplicationPause would set no more marks and later returns
        // would show nothing.
        ProcessConfig::IsAdDisplaying = false;
        LoadAd();
      });
  events.OnAdDisplayedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    ProcessConfig::IsAdDisplaying = true;
    LogData::Log("App Open Ad Displayed");
  });
  events.OnAdHiddenEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log("App Open Ad Hidden");
    ProcessConfig::IsAdDisplaying = false;
    // The time manager may be absent, hence the test; the flag is already lowered when it is told.
    if (auto* time = Kelvra_TimeManager::Instance()) time->OnAdClose();
    LoadAd();
  });
  events.OnAdRevenuePaidEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo& info) {
    if (unit != adUnitId) return;
    // The data is built during the event and copied into the action, which runs on a later frame
    // when `info` may no longer be valid.
    auto data = AdRevenue::Data(info);
    AdRevenue::LogImpression(info);
    AppLoginAdsController::RunOnMainThread([data] { AnalyticsHelper::TriggerAnalyticsEvent("APP_OPEN_SHOW", data); });
  });
}

// The handlers capture a raw `this`, so each subscription made in OnEnable needs its counterpart
// here.
void AppOpenAds::OnDisable() {
  auto& events = Service().Events(AdFormat::AppOpen);
  events.OnAdLoadedEvent.Unsubscribe(this);
  events.OnAdDisplayFailedEvent.Unsubscribe(this);
  events.OnAdDisplayedEvent.Unsubscribe(this);
  events.OnAdHiddenEvent.Unsubscribe(this);
  events.OnAdRevenuePaidEvent.Unsubscribe(this);
}
