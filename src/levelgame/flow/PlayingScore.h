#pragma once
// The score bar of the level's header: a slider that fills with the score, three star marks along
// it at the star thresholds and three animated stars that play when a threshold is passed.
// StarCount (0..3) follows the score at once; the marks and animations follow the bar's tween.
#include <array>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class Slider;
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

class PlayingScore : public engine::Component {
 public:
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kStarDelay = 0.25f;      // real time before each star's animation
  static constexpr float kStarSettle = 0.5f;      // real time after the last star
  static constexpr float kAnimatedStarScale = 0.5f;

  static PlayingScore* Instance() { return instance_.get(); }

  engine::Ref<engine::Slider> ScoreProgressBar;
  std::array<engine::Ref<engine::Image>, 3> Stars;
  std::array<engine::Ref<engine::GameObject>, 3> AnimateStars;  // each with a SkeletonAnimation
  std::array<engine::Ref<engine::RectTransform>, 3> StarIdle;
  const engine::Sprite* Star = nullptr;
  const engine::Sprite* NonStar = nullptr;
  int StarCount = 0;
  bool IsStarAnimate = false;

  // Stars for a score: 3 at or above three, else 2 above two, else 1 above one, else 0.
  static int CountStars(int score, float one, int two, int three);

  // Places the star marks along the bar at the current level's thresholds.
  void PositionStars();
  // A new score: StarCount now; the bar fills over 1 s and then the marks follow.
  void SetProgressBar(int CurrentScore);
  // Marks and animated stars for the score.
  void CheckStars(int score);
  // Where the coins that fly to the bar land (world).
  engine::Vector3 GetEndPosition() const;

  // Builds a bar with its marks under `parent` (the level's header) and returns it.
  static PlayingScore* Build(engine::Transform* parent);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int CountFor(int score) const;
  engine::Routine StarRoutine(int count);
  engine::Routine AnimateStar(int index);
  bool StarShown(int index) const;

  engine::Tween fill_;
  engine::RoutineHandle starRoutine_;
  int animating_ = 0;  // star animations playing
  static inline engine::Ref<PlayingScore> instance_;
};
