/*
 * Keeps one replaceable start-up object and passes the started callback to the session's
 * advertising controller; with no controller the callback runs at once, so a launch waiting on it
 * still goes on.
 */
#include "src/startup/AdsStartup.h"

#include "src/common/LogData.h"
#include "src/services/ads/AdvertHooks.h"
#include "src/services/ads/AppLoginAdsController.h"

namespace {
std::shared_ptr<AdsStartup>& Installed() {
  static std::shared_ptr<AdsStartup> startup = std::make_shared<AdvertFrontDoorStartup>();
  return startup;
}
}  // namespace

AdsStartup& AdsStartup::Current() { return *Installed(); }

void AdsStartup::SetCurrent(std::shared_ptr<AdsStartup> startup) {
  Installed() = startup ? std::move(startup) : std::make_shared<AdvertFrontDoorStartup>();
}

void AdvertFrontDoorStartup::Start(std::function<void()> onStarted) {
  InstallAdvertising();
  if (AppLoginAdsController* ads = AppLoginAdsController::Instance()) {
    ads->WhenStarted(std::move(onStarted));
    // The callback has been moved into the controller, so control must not reach the call below.
    return;
  }
  if (onStarted) onStarted();
}

void LocalAdsStartup::Start(std::function<void()> onStarted) {
  LogData::Log("[AppLovinAds] SDK Initialized Successfully.");
  if (onStarted) onStarted();
}
