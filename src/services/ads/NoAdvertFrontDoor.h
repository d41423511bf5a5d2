#pragma once
// The front door while no advert service exists: every request answers at once.
#include "src/services/ads/AdvertFrontDoor.h"

class NoAdvertFrontDoor : public AdvertFrontDoor {
 public:
  void ShowInterstitial(std::function<void()> done, std::string_view placement) override;
};
