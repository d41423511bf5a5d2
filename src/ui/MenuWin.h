#pragma once
// The popup of a won level: a character scene chosen by the stars, one chime per star and a
// firework sound per effect, then the score counted up; Next goes on to the next level (or to
// the map after the last one), the map button and the back key go to the map.
//
// Timing (real time, whatever the game's time scale): chimes at 1.0 s + k x 0.5 s after
// AnimateStars; the count-up starts when the character animation ends and lasts 2 s. Every
// timer and tween is bound to the popup, so an early Next leaves nothing running.
#include <string>
#include <vector>

#include "src/ui/Popup.h"

namespace engine {
class Button;
class ParticleSystem;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI::Popups {

class MenuWin : public Popup {
 public:
  static constexpr const char* ClassName = "MenuWin";
  static constexpr const char* OneStarAnimation = "Level Complete Star 1";
  static constexpr const char* TwoStarAnimation = "Level Complete Star 2";
  static constexpr const char* ThreeStarAnimation = "Level Complete Star 3";
  static constexpr float kChimeStart = 1.0f;
  static constexpr float kChimeStep = 0.5f;
  static constexpr float kCountSeconds = 2.0f;

  engine::Ref<engine::SkeletonAnimation> _skeletonGraphic;
  engine::Ref<engine::Button> nextBtn, restart;
  engine::Ref<engine::Text> scoreText, infoText;
  std::vector<engine::Ref<engine::ParticleSystem>> FireWorks;
  int TempScore = 0;
  int CurrentScore = 0;

  static const char* AnimationFor(int stars);

  // Starts the win scene for the level's star count (0..3).
  void AnimateStars(int stars);
  void SetScore(int score) { TempScore = score; }
  void NextLevel();
  void GoMap();
  void RestartLevel();
  // The count-up has started (the character animation is over).
  bool IsCounting() const { return counting_; }

  void Init() override;
  void OnEnable() override;
  void Start() override;

  static void RegisterTemplate();

 private:
  void OnAnimationComplete();
  bool leaving_ = false;
  bool counting_ = false;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
