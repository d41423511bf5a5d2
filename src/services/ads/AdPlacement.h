#pragma once
// The named advert placements every show request and rule check passes.
#include <string_view>

enum class AdPlacement {
  REWARDED_EXTRA_FREE_LIVES = 0,
  REWARDED_EXTRA_FREE_BOOSTER = 1,
  INTERSTITIAL_ON_LEVEL_SUCCESS = 2,
  INTERSTITIAL_ON_LEVEL_FAILED = 3,
  INTERSTITIAL_ON_LEVEL_QUIT = 4,
  BANNER_MAIN_MENU = 5,
  APPOPEN_ON_APP_RESUME = 6,
};

// The value's name, as the rules and the analytics events carry it.
const char* AdPlacementName(AdPlacement placement);
// The placement with this name; false for an unknown name.
bool AdPlacementFromName(std::string_view name, AdPlacement& out);
