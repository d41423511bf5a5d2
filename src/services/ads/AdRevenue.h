#pragma once
// Revenue reporting shared by the advert formats.
#include "engine/platform/AdvertService.h"
#include "src/services/AnalyticsHelper.h"

namespace AdRevenue {
// {"countryCode", "networkName", "adUnitIdentifier", "revenue", "placement"} of the advert.
AnalyticsHelper::Params Data(const engine::AdInfo& info);
// The analytics service's own "ad_impression" event, logged directly with a typed revenue.
void LogImpression(const engine::AdInfo& info);
}  // namespace AdRevenue
