/*
 * Picks the object behind Current() and holds the implementation that passes requests on to
 * AppLoginAdsController. An installed door wins, then the forwarding door while a controller
 * exists, then one that shows nothing. The choice is made anew on each call, so a reference kept
 * from before the controller was made does not switch over.
 */
#include "src/services/ads/AdvertFrontDoor.h"

#include <memory>

#include "src/services/ads/AppLoginAdsController.h"
#include "src/services/ads/NoAdvertFrontDoor.h"
#include "src/services/ads/RewardedAds.h"
#include "src/startup/ProcessConfig.h"

namespace {

AdvertFrontDoor* installed = nullptr;

// Forwards to the advertising controller of the session.
class ServiceFrontDoor : public AdvertFrontDoor {
 public:
  void ShowInterstitial(std::function<void()> done, std::string_view placement) override {
    AdPlacement p;
    if (!AdPlacementFromName(placement, p)) {
      // An unknown placement name still runs the callback, because the caller's flow continues
      // from it.
      if (done) done();
      return;
    }
    AppLoginAdsController::ShowInterstitial(std::move(done), p);
  }
  bool IsRewardedAdFound() override { return AppLoginAdsController::IsRewardedAdFound(); }
  void ShowRewarded(std::function<void(bool)> answer) override {
    AppLoginAdsController::ShowRewarded(std::move(answer));
  }
  void ShowRewardedAd(std::string_view placement, std::function<void()> onReward,
                      std::function<void()> onClose) override {
    AdPlacement p;
    RewardedAds* rewarded = AppLoginAdsController::Rewarded();
    if (!rewarded || !AdPlacementFromName(placement, p)) return;
    rewarded->OnShowRewarded(p, std::move(onReward), std::move(onClose));
  }
  // The windows' offers: exactly one of `earned` or `closed`, once.
  void ShowRewarded(std::string_view placement, std::function<void()> earned, std::function<void()> closed) override {
    // Both cases are answered here because ShowRewardedAd calls neither callback when it refuses
    // or has no advert ready.
    if (!IsRewardedAdFound() || Tobrel::ProcessConfig::IsAdDisplaying) {
      if (closed) closed();
      return;
    }
    // Both callbacks share this flag. When the reward comes first, the later close finds it set
    // and `closed` stays silent.
    auto answered = std::make_shared<bool>(false);
    ShowRewardedAd(
        placement,
        [answered, earned = std::move(earned)] {
          if (*answered) return;
          *answered = true;
          if (earned) earned();
        },
        [answered, closed = std::move(closed)] {
          if (*answered) return;
          *answered = true;
          if (closed) closed();
        });
  }
  void LoadRewarded(std::function<void(bool)> ready) override { ShowRewarded(std::move(ready)); }
};

}  // namespace

AdvertFrontDoor& AdvertFrontDoor::Current() {
  static NoAdvertFrontDoor none;
  static ServiceFrontDoor service;
  if (installed) return *installed;
  return AppLoginAdsController::Instance() ? static_cast<AdvertFrontDoor&>(service) : none;
}

void AdvertFrontDoor::SetCurrent(AdvertFrontDoor* door) { installed = door; }

void NoAdvertFrontDoor::ShowInterstitial(std::function<void()> done, std::string_view) {
  if (done) done();
}
