#pragma once
// The rewarded advert: keeps one loaded (a 20 s attempt, one fallback attempt, back-off reloads),
// answers instant requests within 10 s, shows with the caller's reward and close actions and
// grants the reward on the frame after the service reports it. Each list runs at most once per
// show. Times are real time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "src/services/ads/AdPlacement.h"

class RewardedAds : public engine::Component {
 public:
  static constexpr float kLoadWindow = 20;
  static constexpr float kFallbackDelay = 2;
  static constexpr float kInstantWindow = 10;
  static constexpr float kInstantCheck = 1;
  static constexpr float kRestoreDelay = 0.1f;
  static constexpr const char* kKeywords = "billiards,pool,8ball,trickshot,cue,snooker,offline,games";
  // 2^min(6, n) seconds for the n-th failed load in a row.
  static float RetryDelay(int failures);

  std::string adUnitId;
  bool IsInitialized = false;  // a load attempt is in progress
  bool IsGrantRewards = false;
  std::vector<std::function<void()>> OnUserEarnedRewardEvent;
  std::vector<std::function<void()>> OnAdClosedEvent;
  bool IsInstantAdLoading = false;
  bool AdLoaded = false;
  double AdLoadStartTime = 0;
  int rewardedRetryAttempt = 0;

  bool IsRewardedAd() const;
  void LoadAd(bool useFallback = false);
  void RetryAdLoad(bool useFallback);
  // Answers once: true when an advert is ready within the window, else false.
  void RequestInstantAds(std::function<void(bool)> Response);
  void OnShowRewarded(AdPlacement place, std::function<void()> UserEarnEvent, std::function<void()> AdCloseEvent);
  void RegisterAdCallbacks();

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadAttempt(bool useFallback);
  engine::Routine InstantPoll(std::function<void(bool)> response);
  // Runs and empties the list.
  static void Raise(std::vector<std::function<void()>>& list);

  std::shared_ptr<bool> adLoadTask_;
};
