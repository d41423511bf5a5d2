/*
 * Keeps an interstitial ready and shows it on request, passing the caller's completion on to
 * whatever ends the show. ShowAd stores a close action, and the service's hidden or display-failed
 * event posts RaiseClosed and a new load to the main thread. A failed load schedules its own
 * retry, and a watchdog ends a load that gets no answer. ProcessConfig::IsAdDisplaying is shared
 * with the other advert code: it is set before a show and cleared by the close action.
 */
#include "src/services/ads/InterstitialAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

float InterstitialAds::RetryDelay(int failures) {
  // The seventh failure in a row gives 2^7 = 128, which is cut to 64. The inner limit of 30 keeps
  // the power within range however long the failures go on.
  return std::min(std::pow(2.0f, static_cast<float>(std::min(failures, 30))), static_cast<float>(MaxRetryDelay));
}

bool InterstitialAds::IsIntertitialAd() const { return Service().IsAdReady(AdFormat::Interstitial, adUnitId); }

void InterstitialAds::LoadAd(bool) {
  // A second request is dropped without an event, because the running load will report its own
  // result. The refusals below come before the flag is set, so they cannot leave it stuck, and
  // they raise OnAdFailedToLoad before LoadAd returns.
  if (IsInitialized) {
    LogData::Log("LoadAd: Ad load request already in progress.");
    return;
  }
  if (!NetworkData::IsInternetConnection()) {
    LogData::Log("LoadAd: Cannot load ad - No internet connection.");
    OnAdFailedToLoad.Invoke();
    return;
  }
  if (!AppLoginAdsController::IsInitialized()) {
    LogData::Log("LoadAd: Cannot load ad - AppLovin not initialized.");
    OnAdFailedToLoad.Invoke();
    return;
  }
  IsInitialized = true;
  LogData::Log("LoadAd: Starting to load interstitial ad - " + adUnitId);
  // The parameters are set before the request so that this load can use them.
  Service().SetAdUnitExtraParameter(adUnitId, "keywords", kKeywords);
  AppLoginAdsController::UpdateParameter();
  Service().LoadAd(AdFormat::Interstitial, adUnitId);
  AdLoadTimeout(kLoadTimeout);
}

void InterstitialAds::AdLoadTimeout(float timeout) {
  // Cancelling by name leaves one watchdog, timed from the newest load.
  CancelInvoke("AdLoadTimeout");
  Invoke("AdLoadTimeout", timeout, [this] {
    // When it fires, this clears the flag and reports a failure, which lets LoadAd run again. It
    // schedules no retry itself, and a loaded event that comes later is still handled.
    if (!IsInitialized) return;
    LogData::Log("Ad loading timeout reached. Cancelling load.");
    IsInitialized = false;
    OnAdFailedToLoad.Invoke();
  });
}

void InterstitialAds::RaiseClosed() {
  // The action is taken out before it runs. A completion that starts another show can then store a
  // new close action without losing it, and a second closing event finds nothing to run. The
  // explicit null is needed because a moved-from std::function has no specified content.
  auto fn = std::move(onAdClosed_);
  onAdClosed_ = nullptr;
  if (fn) fn();
}

void InterstitialAds::ShowAd(AdPlacement placement, std::function<void()> OnComplete) {
  // Requests are not queued: while an advert is up, the caller's completion runs before ShowAd
  // returns, so the game flow is not held.
  if (ProcessConfig::IsAdDisplaying) {
    LogData::Log(std::string("AD VISIBLE! ") + AdPlacementName(placement));
    if (OnComplete) OnComplete();
    return;
  }
  if (!IsIntertitialAd()) {
    LogData::Log("Ad is not ready to show. Reloading...");
    // The reload serves a later request; this one completes now without an advert.
    LoadAd();
    if (OnComplete) OnComplete();
    return;
  }
  LogData::Log(std::string("Showing ad for placement: ") + AdPlacementName(placement));
  // Kept for the displayed handler, whose analytics need the placement after this call has
  // returned.
  lastAdPlacement = placement;
  ProcessConfig::IsAdDisplaying = true;
  // Stored before the service is asked to show, so that a quick answer finds it. Inside, the
  // shared flag is cleared before the completion runs; otherwise a completion that asks for
  // another advert would be turned away.
  onAdClosed_ = [OnComplete = std::move(OnComplete)] {
    if (auto* time = Kelvra_TimeManager::Instance()) time->OnAdClose();
    ProcessConfig::IsAdDisplaying = false;
    if (OnComplete) OnComplete();
  };
  Service().ShowAd(AdFormat::Interstitial, adUnitId, AdPlacementName(placement));
}

void InterstitialAds::OnEnable() {
  auto& events = Service().Events(AdFormat::Interstitial);
  // Work posted to the main thread may run after the component is gone, so it holds this reference
  // and tests it, instead of using the raw pointer.
  engine::Ref<InterstitialAds> self(this);
  events.OnAdLoadedEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    IsInitialized = false;
    CancelInvoke("AdLoadTimeout");
    interstitialRetryAttempt = 0;
    LogData::Log("Interstitial ad successfully loaded.");
    AppLoginAdsController::RunOnMainThread([self] {
      if (self) self->OnAdLoaded.Invoke();
    });
  });
  events.OnAdLoadFailedEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdError& error) {
    if (unit != adUnitId) return;
    interstitialRetryAttempt += 1;
    const float delay = RetryDelay(interstitialRetryAttempt);
    // Must be false before the retry fires, or LoadAd would take the failed load for a running
    // one.
    IsInitialized = false;
    CancelInvoke("AdLoadTimeout");
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(delay));
    LogData::Log("Interstitial failed to load: " + error.message + ". Retrying in " + seconds + " seconds...");
    InvokeRealtime("RetryLoad", delay, [this] { LoadAd(); });
    AppLoginAdsController::RunOnMainThread([self] {
      if (self) self->OnAdFailedToLoad.Invoke();
    });
  });
  events.OnAdDisplayFailedEvent.Subscribe(
      this, [this, self](const std::string& unit, const engine::AdError& error, const engine::AdInfo&) {
        if (unit != adUnitId) return;
        LogData::Log("Interstitial failed to display: " + error.message);
        AppLoginAdsController::RunOnMainThread([self] {
          if (!self) return;
          // A failed display ends the show just as a dismissal does, so the caller still gets its
          // completion.
          self->RaiseClosed();
          self->LoadAd();
        });
      });
  events.OnAdHiddenEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log("Interstitial ad dismissed.");
    AppLoginAdsController::RunOnMainThread([self] {
      if (!self) return;
      self->RaiseClosed();
      self->LoadAd();
    });
  });
  events.OnAdClickedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log("Interstitial revenue clicked");
    AppLoginAdsController::RunOnMainThread([] { AnalyticsHelper::TriggerAnalyticsEvent("INTERTISTIAL_AD_CLICKED"); });
  });
  events.OnAdDisplayedEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log("Interstitial Ads displyed");
    AppLoginAdsController::RunOnMainThread([self] {
      if (!self) return;
      // Two events are sent: a general one that carries the placement, and one named after the
      // placement that carries the level index.
      const std::string name = AdPlacementName(self->lastAdPlacement);
      AnalyticsHelper::TriggerAnalyticsEvent("INTERTISTIAL_AD_SHOW", {{"Placement", name}});
      AnalyticsHelper::TriggerAnalyticsEvent(name,
                                             {{"levelIndex", std::to_string(AdExtenstion::GetCurrentLevelIndex())}});
    });
  });
  events.OnAdRevenuePaidEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo& info) {
    if (unit != adUnitId) return;
    LogData::Log("Interstitial revenue paid");
    // Built here and captured by value, because `info` is a reference that belongs to the event
    // call and the posted work may run later.
    auto data = AdRevenue::Data(info);
    AdRevenue::LogImpression(info);
    AppLoginAdsController::RunOnMainThread(
        [data] { AnalyticsHelper::TriggerAnalyticsEvent("INTERSTITIAL_AD_PAID", data); });
  });
}

void InterstitialAds::OnDisable() {
  auto& events = Service().Events(AdFormat::Interstitial);
  events.OnAdLoadedEvent.Unsubscribe(this);
  events.OnAdLoadFailedEvent.Unsubscribe(this);
  events.OnAdDisplayFailedEvent.Unsubscribe(this);
  events.OnAdHiddenEvent.Unsubscribe(this);
  events.OnAdClickedEvent.Unsubscribe(this);
  events.OnAdDisplayedEvent.Unsubscribe(this);
  events.OnAdRevenuePaidEvent.Unsubscribe(this);
}
