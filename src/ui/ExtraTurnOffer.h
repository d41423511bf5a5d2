#pragma once
// The extra-shots offer after the last shot: a 10 s countdown ring (real time) during which the
// player may watch a rewarded advert for extra shots or skip; the coin offer EndGame follows a
// skip or the countdown's end. The countdown stands still while an advert is asked for or shown,
// and one outcome only is ever taken: the end (EndGame) or the reward (shots added).
#include "engine/tween/Tween.h"
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class ExtraTurnOffer : public Popup {
 public:
  static constexpr const char* ClassName = "ExtraTurnOffer";
  static constexpr float kCountdownSeconds = 10.0f;  // real time
  static constexpr float kSkipRevealSeconds = 3.0f;  // real time

  enum class Outcome { None, Ended, Rewarded };

  engine::Ref<engine::GameObject> WatchAD;
  engine::Ref<engine::Button> WatchADButton, SkipButton;
  engine::Ref<engine::Image> Loading;
  engine::Ref<engine::Text> ShotText;
  engine::Tween LoadingTween;

  // Starts the offer; called once right after it is opened.
  void InitWatchAd();
  // Ends the offer as the countdown's end does.
  void OnAnimationComeplete();
  void WatchAdEvent();
  Outcome outcome() const { return outcome_; }
  bool IsCountdownRunning() const { return LoadingTween.IsPlaying(); }

  static bool Open();

  void Init() override;
  static void RegisterTemplate();

 private:
  void EndOffer();
  void Reward();
  void PauseCountdown();
  void ResumeCountdown();

  Outcome outcome_ = Outcome::None;
  int pauses_ = 0;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
