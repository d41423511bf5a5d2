/*
 * Creates the advertising controller and connects the popup framework to it through four banner
 * hooks, which look the banner up on each call and so tolerate its absence.
 */
#include "src/services/ads/AdvertHooks.h"

#include "src/services/ads/AdExtenstion.h"
#include "src/services/ads/AppLoginAdsController.h"
#include "src/services/ads/BannerAds.h"
#include "src/ui/PopupHooks.h"

void InstallAdvertising() {
  AppLoginAdsController::Ensure();
  PopupHooks::IsBannerAllowed = [] {
    // The rule check includes a frequency draw, so repeated calls may answer differently, and a
    // refusal has the side effect below.
    const bool allowed = AdExtenstion::ShowAd(AdExtenstion::BANNER, AdPlacement::BANNER_MAIN_MENU);
    // A refusal also takes down a banner that is showing.
    if (!allowed)
      if (BannerAds* banner = AppLoginAdsController::Banner(); banner && banner->IsBannerShow()) banner->HideBannerAd();
    return allowed;
  };
  PopupHooks::IsBannerShowing = [] {
    BannerAds* banner = AppLoginAdsController::Banner();
    return banner && banner->IsBannerShow();
  };
  PopupHooks::ShowBanner = [] {
    if (BannerAds* banner = AppLoginAdsController::Banner()) banner->ShowBannerAd();
  };
  PopupHooks::HideBanner = [] {
    if (BannerAds* banner = AppLoginAdsController::Banner()) banner->HideBannerAd();
  };
}
