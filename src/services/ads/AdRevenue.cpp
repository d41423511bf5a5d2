/*
 * Turns one advert's revenue record into analytics data: text parameters for the game's own
 * events, and a typed "ad_impression" event sent straight to the platform's analytics service.
 */
#include "src/services/ads/AdRevenue.h"

#include <cstdio>

#include "engine/platform/PlatformServices.h"
#include "src/services/ads/AppLoginAdsController.h"

namespace AdRevenue {

AnalyticsHelper::Params Data(const engine::AdInfo& info) {
  char revenue[32];
  // Six significant digits with trailing zeros dropped: 0.0123456789 becomes "0.0123457", 1.5
  // stays "1.5", and a very small 0.00001 becomes "1e-05", so a reader of this parameter must
  // accept exponent form.
  std::snprintf(revenue, sizeof revenue, "%.6g", info.revenue);
  return {{"countryCode", AppLoginAdsController::CountryCode()},
          {"networkName", info.networkName},
          {"adUnitIdentifier", info.adUnitIdentifier},
          {"revenue", revenue},
          {"placement", info.placement}};
}

void LogImpression(const engine::AdInfo& info) {
  try {
    engine::PlatformServices::Analytics().LogEvent("ad_impression",
                                                   {{"ad_platform", std::string("AppLovin")},
                                                    {"ad_source", info.networkName},
                                                    {"ad_unit_name", info.adUnitIdentifier},
                                                    {"ad_format", std::string(engine::AdFormatLabel(info.format))},
                                                    {"value", info.revenue},
                                                    {"currency", std::string("USD")}});
  } catch (...) {
    // Analytics never breaks the game.
  }
}

}  // namespace AdRevenue
