#pragma once
// The bottom banner of the map screens. It shows only while the placement rule allows it, and
// goes (hidden and destroyed) once adverts are removed by a purchase.
#include <string>

#include "engine/core/Core.h"
#include "engine/platform/AdvertService.h"

class BannerAds : public engine::Component {
 public:
  static inline engine::Event<> OnBannerAdUpdate;  // every show or hide request

  std::string adUnitId;
  bool IsInitialized = false;    // a banner is loaded
  bool IsBannerAdsView = false;  // the banner is showing

  void LoadAd(engine::BannerPosition position);
  bool IsBannerShow() const { return IsBannerAdsView; }
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void TrackAdRevenue(const engine::AdInfo&) {}

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
