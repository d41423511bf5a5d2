/*
 * Runs one banner through the platform's advert service, from load to show, hide and destroy. A
 * show request with nothing loaded only starts a load and returns; once the loaded event has set
 * IsInitialized, a further show request puts the banner on screen. The placement rule is checked
 * at load and again at show. OnEnable and OnDisable bound the time in which the service's events
 * are heard, so a component that is off does not learn how a load ended.
 */
#include "src/services/ads/BannerAds.h"

#include "engine/platform/PlatformServices.h"
#include "src/common/LogData.h"
#include "src/common/NetworkData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/ads/AdExtenstion.h"
#include "src/services/ads/AppLoginAdsController.h"

using engine::AdFormat;

namespace {
engine::AdvertService& Service() { return engine::PlatformServices::Adverts(); }
bool Allowed() { return AdExtenstion::ShowAd(AdExtenstion::BANNER, AdPlacement::BANNER_MAIN_MENU); }
}  // namespace

void BannerAds::LoadAd(engine::BannerPosition position) {
  // One log line serves both causes. A status of False leaves the missing connection as the cause;
  // True means that a banner is already loaded.
  if (!NetworkData::IsInternetConnection() || IsInitialized) {
    LogData::Log(std::string("Cannot load banner ad: No internet connection. & Initialization Status : ") +
                 (IsInitialized ? "True" : "False"));
    return;
  }
  if (!AdExtenstion::IsAdsEnabled()) return;
  if (!Allowed()) {
    LogData::Log("Cannot load banner ad: Ad Position Not Enabled.");
    return;
  }
  if (!AppLoginAdsController::IsInitialized()) {
    LogData::Log("Cannot load banner ad: App Lovin Not Initialized.");
    return;
  }
  Service().CreateBanner(adUnitId, position, 320);
  Service().SetAdUnitExtraParameter(adUnitId, "adaptive_banner", "true");
  Service().SetBannerBackgroundColor(adUnitId, engine::Color::clear());
  // ShowBannerAd calls the service only while this is false, so a new banner has to start as not
  // showing.
  IsBannerAdsView = false;
}

void BannerAds::ShowBannerAd() {
  LogData::Log("Showing banner ad.");
  // A banner that was loaded while the rule allowed it still obeys the rule when it is shown.
  if (!Allowed()) {
    HideBannerAd();
    return;
  }
  if (IsInitialized) {
    // The service is called only on the change from hidden to showing, while the event below is
    // raised for a repeated request too.
    if (!IsBannerAdsView) Service().ShowBanner(adUnitId);
    IsBannerAdsView = true;
    OnBannerAdUpdate.Invoke();
    return;
  }
  LoadAd(engine::BannerPosition::BottomCenter);
  LogData::Log("No banner ad available to show. Please load the banner ad first.");
}

void BannerAds::HideBannerAd() {
  if (IsBannerAdsView) {
    Service().HideBanner(adUnitId);
    IsBannerAdsView = false;
  }
  // Raised even when nothing was showing, as when ShowBannerAd is refused by the placement rule.
  OnBannerAdUpdate.Invoke();
}

void BannerAds::DestroyBannerAd() {
  Service().DestroyBanner(adUnitId);
  IsInitialized = false;
  IsBannerAdsView = false;
}

void BannerAds::Update() {
  // Adverts removed by a purchase: the banner goes for good.
  if ((IsInitialized || IsBannerAdsView) && ServerDataExtension::IsAdsRemove()) {
    // Hiding comes first because it raises OnBannerAdUpdate, which destroying does not. Destroying
    // clears both flags, so this does not repeat each frame; a load that finishes later sets
    // IsInitialized and is removed the same way.
    HideBannerAd();
    DestroyBannerAd();
  }
}

void BannerAds::OnEnable() {
  auto& events = Service().Events(AdFormat::Banner);
  events.OnAdLoadedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    // The events are shared by the whole banner format, so each handler drops reports for other
    // units.
    if (unit != adUnitId) return;
    LogData::Log("Banner ad loaded");
    IsInitialized = true;
  });
  events.OnAdLoadFailedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdError& error) {
    if (unit != adUnitId) return;
    IsInitialized = false;
    LogData::Log(std::string("Banner ad failed to load with error code: ") + engine::AdErrorCodeName(error.code));
  });
  events.OnAdClickedEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo&) {
    if (unit == adUnitId) LogData::Log("Banner ad clicked");
  });
  events.OnAdRevenuePaidEvent.Subscribe(this, [this](const std::string& unit, const engine::AdInfo& info) {
    if (unit != adUnitId) return;
    LogData::Log("Banner ad revenue paid");
    TrackAdRevenue(info);
  });
}

void BannerAds::OnDisable() {
  auto& events = Service().Events(AdFormat::Banner);
  events.OnAdLoadedEvent.Unsubscribe(this);
  events.OnAdLoadFailedEvent.Unsubscribe(this);
  events.OnAdClickedEvent.Unsubscribe(this);
  events.OnAdRevenuePaidEvent.Unsubscribe(this);
}
