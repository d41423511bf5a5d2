#include "src/startup/AdsStartup.h"

#include "src/common/LogData.h"

namespace {
std::shared_ptr<AdsStartup>& Installed() {
  static std::shared_ptr<AdsStartup> startup = std::make_shared<LocalAdsStartup>();
  return startup;
}
}  // namespace

AdsStartup& AdsStartup::Current() { return *Installed(); }

void AdsStartup::SetCurrent(std::shared_ptr<AdsStartup> startup) {
  Installed() = startup ? std::move(startup) : std::make_shared<LocalAdsStartup>();
}

void LocalAdsStartup::Start(std::function<void()> onStarted) {
  LogData::Log("[AppLovinAds] SDK Initialized Successfully.");
  if (onStarted) onStarted();
}
