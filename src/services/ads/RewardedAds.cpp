/*
 * Loads rewarded adverts and turns the service's events into the caller's reward and close
 * actions. OnShowRewarded fills the two lists and shows the advert; the reward event only sets
 * IsGrantRewards, and Update then runs the reward list, while the hidden and display-failed events
 * run the close list. LoadAd starts LoadAttempt, which subscribes the handlers, sends the request
 * and waits on a flag that the loaded handler sets. RequestInstantAds polls readiness beside that
 * load. ProcessConfig::IsAdDisplaying is shared with other advert code.
 */
#include "src/services/ads/RewardedAds.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/platform/PlatformServices.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/levelgame/flow/Kelvra_TimeManager.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/ads/AdRevenue.h"
#include "src/services/ads/AppLoginAdsController.h"
#include "src/startup/ProcessConfig.h"

using engine::AdFormat;
using Tobrel::ProcessConfig;

namespace {
engine::AdvertService& Service() { return engine::PlatformServices::Adverts(); }
double Now() { return engine::Time::realtimeSinceStartup(); }
std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}
}  // namespace

// Three failures give 2^3 = 8 seconds; the sixth and all later ones give 2^6 = 64.
float RewardedAds::RetryDelay(int failures) { return std::pow(2.0f, static_cast<float>(std::min(6, failures))); }

bool RewardedAds::IsRewardedAd() const { return Service().IsAdReady(AdFormat::Rewarded, adUnitId); }

void RewardedAds::Raise(std::vector<std::function<void()>>& list) {
  // The list is emptied before its actions run, so an action that starts a new show can fill it
  // again without disturbing this loop. Empty functions are skipped because OnShowRewarded stores
  // the caller's actions untested.
  auto run = std::move(list);
  list.clear();
  for (auto& fn : run)
    if (fn) fn();
}

void RewardedAds::LoadAd(bool useFallback) {
  if (IsInitialized) {
    LogData::Log("[RewardedAd] Load request already in progress.");
    return;
  }
  if (IsRewardedAd()) {
    LogData::Log("Cannot load rewarded ad: App Lovin Rewarded Ads Is Already Avaialble To Displayed.");
    return;
  }
  if (!NetworkData::IsInternetConnection()) {
    LogData::Log("[RewardedAd] No internet connection, cannot load ad.");
    // A show request that found no advert ends here when there is no connection: its close actions
    // run at once.
    Raise(OnAdClosedEvent);
    return;
  }
  if (!AppLoginAdsController::IsInitialized()) {
    LogData::Log("Cannot load rewarded ad: App Lovin Not Initialized.");
    return;
  }
  StartCoroutine(LoadAttempt(useFallback));
}

engine::Routine RewardedAds::LoadAttempt(bool useFallback) {
  IsInitialized = true;
  LogData::Log("[RewardedAd] Requesting ad: " + adUnitId);
  const double cancelAt = Now() + kLoadWindow;
  // Each attempt has its own flag, held by both this frame and the member. The loaded handler
  // writes through the member, and the frame's copy stays valid if the member is reset or
  // replaced.
  auto task = std::make_shared<bool>(false);
  adLoadTask_ = task;
  // Handlers are in place before the request goes out, so an early answer is not missed.
  RegisterAdCallbacks();
  Service().SetAdUnitExtraParameter(adUnitId, "keywords", kKeywords);
  AppLoginAdsController::UpdateParameter();
  Service().LoadAd(AdFormat::Rewarded, adUnitId);
  // Plain captures only in awaited predicates: the frame keeps `task` alive.
  const bool* loaded = task.get();
  co_await engine::WaitUntil{[loaded, cancelAt] { return *loaded || Now() >= cancelAt; }};
  IsInitialized = false;
  // The member is cleared only while it still holds this attempt's flag; a newer attempt's flag
  // must stay.
  if (adLoadTask_ == task) adLoadTask_.reset();
  if (!*task) {
    LogData::Log("[RewardedAd] Load operation timed out.");
    RetryAdLoad(useFallback);
  }
}

void RewardedAds::RetryAdLoad(bool useFallback) {
  // useFallback marks the second attempt, and both request the same adUnitId. With no answer at
  // all, the first attempt ends at 20 s, the second starts at 22 s and ends at 42 s, and then the
  // close actions run.
  if (useFallback) {
    LogData::Log("[RewardedAd] Failed to load fallback ad. Aborting.");
    Raise(OnAdClosedEvent);
    return;
  }
  LogData::Log("[RewardedAd] Retrying with fallback ad unit.");
  InvokeRealtime("FallbackLoad", kFallbackDelay, [this] { LoadAd(true); });
}

void RewardedAds::RegisterAdCallbacks() {
  auto& events = Service().Events(AdFormat::Rewarded);
  // This runs for each load attempt, so the old handlers go first; otherwise one service event
  // would be handled several times.
  events.OnAdLoadedEvent.Unsubscribe(this);
  events.OnAdLoadFailedEvent.Unsubscribe(this);
  events.OnAdDisplayedEvent.Unsubscribe(this);
  events.OnAdDisplayFailedEvent.Unsubscribe(this);
  events.OnAdClickedEvent.Unsubscribe(this);
  events.OnAdHiddenEvent.Unsubscribe(this);
  events.OnAdReceivedRewardEvent.Unsubscribe(this);

  engine::Ref<RewardedAds> self(this);
  events.OnAdLoadedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    // The flag is gone once the attempt's window has ended. A later load still resets the back-off
    // here, and readiness is asked of the service directly.
    if (adLoadTask_) *adLoadTask_ = true;
    LogData::Log("[RewardedAd] Successfully loaded.");
    IsInitialized = false;
    rewardedRetryAttempt = 0;
  });
  events.OnAdLoadFailedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdError& error) {
    if (unit != adUnitId) return;
    rewardedRetryAttempt += 1;
    const float delay = RetryDelay(rewardedRetryAttempt);
    LogData::Log(std::string("[RewardedAd] Load failed: ") + engine::AdErrorCodeName(error.code) + ", Retrying in " +
                 Seconds(delay) + "s.");
    InvokeRealtime("RetryLoad", delay, [this] { LoadAd(); });
  });
  events.OnAdDisplayFailedEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdError& error,
                                                             const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log(std::string("Rewarded ad failed to display with error code: ") + engine::AdErrorCodeName(error.code));
    ProcessConfig::IsAdDisplaying = false;
    AppLoginAdsController::RunOnMainThread([self] {
      if (!self) return;
      // LoadAd may itself run the close list when there is no connection. The Raise that follows
      // then finds it empty, so the close actions still run once.
      self->LoadAd();
      Raise(self->OnAdClosedEvent);
    });
  });
  events.OnAdDisplayedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit == adUnitId) LogData::Log("[RewardedAd] Ad displayed.");
  });
  events.OnAdClickedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit == adUnitId) LogData::Log("[RewardedAd] Ad clicked.");
  });
  events.OnAdHiddenEvent.Subscribe(this, [this, self](const std::string& unit, const engine::AdInfo&) {
    if (unit != adUnitId) return;
    LogData::Log("[RewardedAd] Ad dismissed.");
    ProcessConfig::IsAdDisplaying = false;
    AppLoginAdsController::RunOnMainThread([self] {
      if (!self) return;
      self->LoadAd();
      Raise(self->OnAdClosedEvent);
    });
  });
  events.OnAdReceivedRewardEvent.Subscribe(
      this, [this, self](const std::string& unit, const engine::AdReward&, const engine::AdInfo& info) {
        if (unit != adUnitId) return;
        LogData::Log("[RewardedAd] User rewarded.");
        // Copied out of the event's `info` now, because the posted work may run after that
        // reference has ended.
        auto data = AdRevenue::Data(info);
        AdRevenue::LogImpression(info);
        AppLoginAdsController::RunOnMainThread([self, data] {
          if (!self) return;
          // The reward is not run here; the flag hands it to Update, and until then OnShowRewarded
          // refuses a new show.
          self->IsGrantRewards = true;
          AnalyticsHelper::TriggerAnalyticsEvent("REWARDED_AD_PAID", data);
        });
      });
}

void RewardedAds::Update() {
  if (!IsGrantRewards) return;
  LogData::Log("Grant Rewards Needs to be Added Here!");
  // Both flags are cleared before the reward actions run, so that an action may call
  // OnShowRewarded without being refused and the reward is not granted again on the next frame.
  IsGrantRewards = false;
  ProcessConfig::IsAdDisplaying = false;
  Raise(OnUserEarnedRewardEvent);
}

void RewardedAds::OnShowRewarded(AdPlacement place, std::function<void()> UserEarnEvent,
                                 std::function<void()> AdCloseEvent) {
  // A new show would replace the lists below and lose a reward still waiting for Update. A refused
  // request stores nothing and runs neither action.
  if (ProcessConfig::IsAdDisplaying || IsGrantRewards) {
    LogData::Log("[Rewarded Ads] Ads Display Is Active!");
    return;
  }
  IsGrantRewards = false;
  LogData::Log("Added Event Into The UserEarnedEvents.");
  LogData::Log("Added Event Into The UserEarnedEvents.");
  // Assigned, not appended, so actions left from an earlier request cannot run for this show.
  OnUserEarnedRewardEvent = {std::move(UserEarnEvent)};
  // The caller's close action runs first. The second entry then restores game time and clears the
  // shared flag 0.1 s later, counted in real time because game time may be stopped.
  OnAdClosedEvent = {std::move(AdCloseEvent), [this] {
                       InvokeRealtime("RestoreAfterAd", kRestoreDelay, [] {
                         if (auto* time = Kelvra_TimeManager::Instance()) time->OnAdClose();
                         ProcessConfig::IsAdDisplaying = false;
                       });
                     }};
  if (!IsRewardedAd()) {
    ProcessConfig::IsAdDisplaying = false;
    LoadAd();
    return;
  }
  LogData::Log("Showing rewarded ad.");
  ProcessConfig::IsAdDisplaying = true;
  AnalyticsHelper::TriggerAnalyticsEvent("REWARDED_AD_SHOW", {{"Placement", AdPlacementName(place)}});
  Service().ShowAd(AdFormat::Rewarded, adUnitId, AdPlacementName(place));
}

void RewardedAds::RequestInstantAds(std::function<void(bool)> Response) {
  // One request runs at a time; a Response passed in meanwhile is not kept.
  if (IsInstantAdLoading) {
    LogData::Log("[RewardedAd] Instant ad request already in progress.");
    return;
  }
  IsInstantAdLoading = true;
  AdLoaded = false;
  AdLoadStartTime = Now();
  AnalyticsHelper::TriggerAnalyticsEvent("INSTANT_AD_REQUEST_START");
  LogData::Log("[RewardedAd] Requesting instant rewarded ad...");
  StartCoroutine(InstantPoll(std::move(Response)));
  // Cleared before LoadAd, which would otherwise run an earlier show's close actions when there is
  // no connection.
  OnUserEarnedRewardEvent.clear();
  OnAdClosedEvent.clear();
  LoadAd();
}

engine::Routine RewardedAds::InstantPoll(std::function<void(bool)> response) {
  const double start = Now();
  AdLoadStartTime = start;
  LogData::Log("[RewardedAd] Ad load start time: " + Seconds(static_cast<float>(start)));
  // The window is tested before each wait, so a round that starts at 9.9 s still makes its check
  // at about 10.9 s. A lost connection ends the loop early and is reported like a timeout.
  while (!AdLoaded && Now() - start < kInstantWindow && NetworkData::IsInternetConnection()) {
    co_await engine::WaitRealSeconds{kInstantCheck};
    bool ready = false;
    try {
      ready = IsRewardedAd();
    } catch (const std::exception& e) {
      LogData::Log(std::string("[RewardedAd] Error during instant ad loading: ") + e.what());
      AnalyticsHelper::TriggerAnalyticsEvent("INSTANT_AD_ERROR", {{"ERROR", e.what()}});
      IsInstantAdLoading = false;
      if (response) response(false);
      co_return;
    }
    if (ready) {
      AdLoaded = true;
      LogData::Log("[RewardedAd] Instant ad loaded successfully.");
      AnalyticsHelper::TriggerAnalyticsEvent("INSTANT_AD_REQUEST_COMPLETE");
      // Cleared before the answer on each way out, so the response may start another request.
      IsInstantAdLoading = false;
      if (response) response(true);
      co_return;
    }
  }
  LogData::Log("[RewardedAd] Instant ad loading timed out.");
  AnalyticsHelper::TriggerAnalyticsEvent("INSTANT_AD_REQUEST_TIMEOUT");
  IsInstantAdLoading = false;
  if (response) response(false);
}

void RewardedAds::OnDestroy() {
  // Subscriptions last until destruction, not just while enabled. The handlers hold a raw `this`,
  // so each one must be removed here.
  auto& events = Service().Events(AdFormat::Rewarded);
  events.OnAdLoadedEvent.Unsubscribe(this);
  events.OnAdLoadFailedEvent.Unsubscribe(this);
  events.OnAdDisplayedEvent.Unsubscribe(this);
  events.OnAdDisplayFailedEvent.Unsubscribe(this);
  events.OnAdClickedEvent.Unsubscribe(this);
  events.OnAdHiddenEvent.Unsubscribe(this);
  events.OnAdReceivedRewardEvent.Unsubscribe(this);
}
