#pragma once
// Scriptable stand-ins for the advert and purchase front doors, installed for one test. A rewarded
// advert or a load is held until the test answers it, so tests can look at the game meanwhile.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/services/ads/AdvertFrontDoor.h"
#include "src/services/store/PurchaseFrontDoor.h"
#include "src/startup/ProcessConfig.h"

namespace flowtest {

class ScriptedAdverts : public AdvertFrontDoor {
 public:
  bool rewardedReady = false;
  std::vector<std::string> shownPlacements;
  int loads = 0;

  ScriptedAdverts() { SetCurrent(this); }
  ~ScriptedAdverts() override { SetCurrent(nullptr); }

  void ShowInterstitial(std::function<void()> done, std::string_view) override {
    if (done) done();
  }
  bool IsRewardedAdFound() override { return rewardedReady; }
  void ShowRewarded(std::string_view placement, std::function<void()> earned, std::function<void()> closed) override {
    shownPlacements.emplace_back(placement);
    rewardedReady = false;
    Tobrel::ProcessConfig::IsAdDisplaying = true;
    earned_ = std::move(earned);
    closed_ = std::move(closed);
  }
  void LoadRewarded(std::function<void(bool)> ready) override {
    ++loads;
    load_ = std::move(ready);
  }

  bool IsShowing() const { return static_cast<bool>(earned_) || static_cast<bool>(closed_); }
  bool IsLoading() const { return static_cast<bool>(load_); }
  // Ends the showing advert: the reward earned, or closed without it. With `rewardBeforeDismissal`
  // the reward arrives while the advert still covers the game (the busy flag still set), as
  // some advert services report it.
  void FinishAdvert(bool earned, bool rewardBeforeDismissal = false) {
    auto e = std::move(earned_);
    auto c = std::move(closed_);
    earned_ = nullptr;
    closed_ = nullptr;
    if (!rewardBeforeDismissal) Tobrel::ProcessConfig::IsAdDisplaying = false;
    if (earned ? static_cast<bool>(e) : static_cast<bool>(c)) earned ? e() : c();
    Tobrel::ProcessConfig::IsAdDisplaying = false;
  }
  // Answers the pending load; a success makes an advert ready.
  void AnswerLoad(bool success) {
    auto l = std::move(load_);
    load_ = nullptr;
    if (success) rewardedReady = true;
    if (l) l(success);
  }

 private:
  std::function<void()> earned_, closed_;
  std::function<void(bool)> load_;
};

class ScriptedPurchases : public PurchaseFrontDoor {
 public:
  bool initialized = true;
  std::vector<std::string> bought;
  Outcome next = Outcome::Complete;
  // Runs before a Complete answer (the real service queues the rewards there).
  std::function<void(const std::string&)> onComplete;

  ScriptedPurchases() { SetCurrent(this); }
  ~ScriptedPurchases() override { SetCurrent(nullptr); }

  bool IsInitialized() const override { return initialized; }
  void Purchase(std::string_view productId, std::function<void(const Result&)> done) override {
    bought.emplace_back(productId);
    if (next == Outcome::Complete && onComplete) onComplete(std::string(productId));
    if (done) done({next, next == Outcome::Complete ? "" : "scripted failure"});
  }
};

}  // namespace flowtest
