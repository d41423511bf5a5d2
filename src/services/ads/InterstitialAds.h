#pragma once
// The interstitial advert: kept loaded (one load at a time, a 10 s watchdog of game time,
// back-off reloads of 2, 4, ... 64 s), shown by placement with a completion that runs exactly
// once: when the advert closes or fails to display, or at once when none can show.
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "src/services/ads/AdPlacement.h"

class InterstitialAds : public engine::Component {
 public:
  static constexpr int MaxRetryDelay = 64;
  static constexpr float kLoadTimeout = 10;
  static constexpr const char* kKeywords = "billiards,pool,8ball,trickshot,cue,snooker,offline,games";
  // min(2^n, 64) seconds for the n-th failed load in a row.
  static float RetryDelay(int failures);

  std::string adUnitId;
  bool IsInitialized = false;  // a load is in progress
  AdPlacement lastAdPlacement = AdPlacement::INTERSTITIAL_ON_LEVEL_SUCCESS;
  int interstitialRetryAttempt = 0;
  engine::Event<> OnAdLoaded;
  engine::Event<> OnAdFailedToLoad;

  bool IsIntertitialAd() const;
  void LoadAd(bool useFallback = false);
  void ShowAd(AdPlacement placement, std::function<void()> OnComplete);
  void AdLoadTimeout(float timeout);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The current show's close action; taken (so it runs once) when raised.
  std::function<void()> onAdClosed_;
  void RaiseClosed();
};
