#pragma once
// Whether an advert of a format may show at a placement, by the remote advert rules
// ("ad_data", Monetization): master switch, not removed by a purchase, the level unlocks, the
// first rule for the placement, its switch and unlock level, and a fresh frequency draw.
// Rewarded adverts never ask. Main thread only.
#include <functional>
#include <string_view>

#include "src/services/RemoteRecords.h"
#include "src/services/ads/AdPlacement.h"

class AdExtenstion {
 public:
  static constexpr const char* APP_OPEN = "AppOpen";
  static constexpr const char* BANNER = "Banner";
  static constexpr const char* INTERTITIAL = "Interstitial";
  static constexpr const char* REWARDED = "Rewarded";

  // The rules of the remote configuration.
  static const Monetization& monetization();
  static int GetCurrentLevelIndex();
  static bool IsAdsEnabled();
  // The first rule of the format's list for the placement; null (with a warning) when none.
  static const AdPosition* GetAdPlacement(std::string_view adType, AdPlacement adPlacement);
  static bool CanShowAd(const AdPosition* placement);
  // Every check in order, the result logged.
  static bool ShowAd(std::string_view adType, AdPlacement adPlacement);

  // The frequency draw, uniform in [0, 100] with both ends; empty: the rules' own random source
  // (seeded from the engine's seed, apart from the game's random stream).
  static inline std::function<float()> drawPercent;
};
