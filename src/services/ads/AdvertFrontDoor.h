#pragma once
// The game's one way to ask for an advert. Callers never wait on it: `done` runs once the advert
// has closed, or at once when none is shown (no service, the rules say no, nothing loaded).
#include <functional>
#include <string_view>

class AdvertFrontDoor {
 public:
  virtual ~AdvertFrontDoor() = default;

  // An interstitial for the placement (an AdPlacement name, e.g. "INTERSTITIAL_ON_LEVEL_SUCCESS").
  virtual void ShowInterstitial(std::function<void()> done, std::string_view placement) = 0;

  // The installed front door, else one that shows nothing and answers at once.
  static AdvertFrontDoor& Current();
  // Installs `door` (nullptr restores the default). The caller keeps it alive while installed.
  static void SetCurrent(AdvertFrontDoor* door);
};
