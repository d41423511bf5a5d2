#pragma once
// The game's one way to ask for an advert. Callers never wait on it: `done` runs once the advert
// has closed, or at once when none is shown (no service, the rules say no, nothing loaded).
// Placements are AdPlacement names, e.g. "INTERSTITIAL_ON_LEVEL_SUCCESS".
#include <functional>
#include <string_view>

class AdvertFrontDoor {
 public:
  virtual ~AdvertFrontDoor() = default;

  // An interstitial for the placement; `done` runs exactly once.
  virtual void ShowInterstitial(std::function<void()> done, std::string_view placement) = 0;

  // A rewarded advert is loaded and ready.
  virtual bool IsRewardedAdFound() { return false; }
  // The loading popup over a request that waits up to 10 s for a rewarded advert; `answer` gets
  // true (one is ready: show it with ShowRewardedAd) or false, once.
  virtual void ShowRewarded(std::function<void(bool)> answer) {
    if (answer) answer(false);
  }
  // Shows the ready rewarded advert: `onReward` on the frame after the reward is reported,
  // `onClose` when it closes or fails to display (each at most once). Refused, calling nothing,
  // while another advert shows; without a ready advert it only asks for a load.
  virtual void ShowRewardedAd(std::string_view placement, std::function<void()> onReward,
                              std::function<void()> onClose) {}

  // The windows' offers. Shows the loaded rewarded advert for the placement (e.g.
  // "REWARDED_EXTRA_FREE_LIVES"). Exactly one of the two runs, once, on the main thread: `earned`
  // when the player earned the reward, `closed` when the advert ended without it (also when none
  // could be shown).
  virtual void ShowRewarded(std::string_view placement, std::function<void()> earned, std::function<void()> closed) {
    (void)placement;
    (void)earned;
    if (closed) closed();
  }
  // Asks for one rewarded advert to be loaded; `ready(true)` once one can be shown, `ready(false)`
  // when none could be loaded. Runs once, on the main thread.
  virtual void LoadRewarded(std::function<void(bool)> ready) {
    if (ready) ready(false);
  }

  // The installed front door; else the advert service's when it exists; else one that shows
  // nothing and answers at once.
  static AdvertFrontDoor& Current();
  // Installs `door` (nullptr restores the default). The caller keeps it alive while installed.
  static void SetCurrent(AdvertFrontDoor* door);
};
