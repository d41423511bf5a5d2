#pragma once
// The life shop: all missing lives at once for coins, or one life per rewarded advert. It shows
// the lives and the countdown to the next free life and closes itself half a second after the
// lives are full (at or above the maximum). Only one such close is ever scheduled.
#include <string>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class LifeShop : public Popup {
 public:
  static constexpr const char* ClassName = "LifeShop";
  static constexpr float kFullCloseDelay = 0.5f;  // seconds of real time

  engine::Ref<engine::Button> buyLifeButton, rewardAdButton;
  engine::Ref<engine::Text> totalLivesTxt, priceTxt, nextLifeTxt, headerTxt, freeLifeAdTxt;

  // Price of one life x missing lives; 0 or less when the lives are full.
  static int RefillPrice();

  void SetData(int lives);
  void UpdateLifeTimer(const std::string& text);
  void BuyLife();
  void LivesWatchAd();
  bool IsCloseScheduled() const { return closeScheduled_; }

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();

 private:
  void ScheduleClose();

  bool closeScheduled_ = false;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
