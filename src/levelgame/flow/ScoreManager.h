#pragma once
// The level's score: counters of pots, converted moves and shot kinds, their points per unit, the
// totals and the streak score; one copy of the score state per shot for undo; and a queue of shot
// and streak banners (at most five on screen, oldest first).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Core.h"
#include "src/levelgame/flow/FinalScoreDetails.h"
#include "src/levelgame/flow/ScoreMultipliers.h"
#include "src/levelgame/flow/ScoreProgression.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

class ScoreManager : public engine::Component {
 public:
  // One banner's animations; the first one plays.
  using BannerAnimation = std::vector<engine::AnimationClip>;
  // Builds a banner object under `parent` (null: at the root).
  using BannerFactory = std::function<engine::GameObject*(engine::Transform* parent)>;

  static constexpr int kBannerSlots = 5;
  static constexpr float kBannerSpacing = 150;
  static constexpr float kBannerScale = 0.75f;
  static constexpr float kBannerStagger = 0.2f;  // seconds of real time per queued banner

  static ScoreManager* Instance() { return instance_.get(); }

  ScoreMultipliers playerScoreMultipliers;
  int PlayerScore = 0;
  ScoreProgression playerProgression;
  FinalScoreDetails playerFinalScoreDetails;
  std::vector<ScoreProgression> lastProgression;
  std::vector<FinalScoreDetails> lastFinalScoreDetails;
  int pottedBalls = 0;       // target balls potted in the current shot
  bool isMultiShot = false;  // a multi shot was counted in the current shot
  engine::Ref<engine::Text> PlayerScoreUi;
  BannerFactory ShotAnimator;                   // empty: a plain banner object
  engine::Ref<engine::RectTransform> ShotPlacement;
  std::vector<BannerAnimation> ShotAnimation;    // combo, multi, cushion, long
  std::vector<BannerAnimation> StrikeAnimation;  // entry k for a streak of k + 2
  std::deque<int> animationQueue;
  std::vector<int> PositionIndex{0, 1, 2, 3, 4};
  int TestAnimationIndex = 0;
  // A lucky shot's ball at rest in a circle: a share of a pot by the circle's rank, a quarter
  // of the pocket points for the outer circle up to a whole pot for the inner one.
  int CircleScore = 0;

  // Sets the pot and converted-move counters and recomputes the score.
  void CalculateFinalScore(int pocketPoints, int remainingMoves);
  // PlayerScore from the counters; the score bar follows.
  void PerformScoreCalculations();
  void UpdateUI();

  void HandleComboShot();
  void HandleMultiShot();
  void HandleCushionShot();
  void HandleLongShot();
  // Adds the step of a streak of n pots, (n - 1) x BaseStreakMultiplier; n below 2 adds nothing.
  void CalculateStreakScore(int streakCount);
  // The lucky shot's circle (rank 1 outer .. 4 inner, 0 none) enters the score; recomputes.
  void SetCircleScore(int rank);

  // Copies of the counters and totals before a shot, for undo.
  void SavePlayerScore();
  // Back to the copies saved before the last shot (when there are any); recomputes either way.
  void LoadPlayerScore();

  // Queues banner `dataIndex` of `list`.
  void TriggerAnimation(int dataIndex, const std::vector<BannerAnimation>& list);
  // Banners on screen now.
  int ActiveBanners() const { return kBannerSlots - static_cast<int>(PositionIndex.size()); }

  // The score of counters and totals under these multipliers (totals are written into `details`).
  static int ComputeScore(const ScoreProgression& counters, const ScoreMultipliers& points, FinalScoreDetails& details);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine BannerRoutine(std::vector<BannerAnimation> list);
  void LogShot(const char* kind, int count);

  static inline engine::Ref<ScoreManager> instance_;
};
