#include "src/services/ads/AdvertFrontDoor.h"

#include "src/services/ads/NoAdvertFrontDoor.h"

namespace {
AdvertFrontDoor* installed = nullptr;
}

AdvertFrontDoor& AdvertFrontDoor::Current() {
  static NoAdvertFrontDoor none;
  return installed ? *installed : none;
}

void AdvertFrontDoor::SetCurrent(AdvertFrontDoor* door) { installed = door; }

void NoAdvertFrontDoor::ShowInterstitial(std::function<void()> done, std::string_view) {
  if (done) done();
}
