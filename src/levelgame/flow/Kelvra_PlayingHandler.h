#pragma once
// The level scene's turn driver: the balls and table that the level set-up spawned, the rest poll
// that ends a turn once every ball has come to rest, and the turn events. SpawnBalls and BallRb
// hold the cue ball first, then every object ball in level order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"
#include "src/playerdata/ServerDataExtension.h"

namespace engine {
class Button;
class Image;
class Rigidbody;
class Text;
}  // namespace engine
struct PowerDetail;
class AutoAim;
class Kelvra_PositionHandle;
class Kelvra_TableHandler;

class Kelvra_PlayingHandler : public SingletonBehaviour<Kelvra_PlayingHandler> {
 public:
  // A ball moves while its speed is above 0.1 (squared 0.01) or its angular speed above 0.01.
  static constexpr float kMovingSqrSpeed = 0.01f;
  static constexpr float kMovingAngularSpeed = 0.01f;
  static constexpr float kFirstPoll = 1.0f;             // seconds of game time
  static constexpr float kPollPeriod = 0.25f;
  static constexpr float kHighlightPollPeriod = 0.1f;

  // Every ball rests after a shot.
  static inline engine::Event<> OnTurnComplete;
  static inline engine::Event<> OnBallIsPotted;

  bool IsBallSpawn = false;
  bool IsShufflingActive = false;
  engine::Ref<Kelvra_TableHandler> SpawnTables;
  std::vector<engine::Ref<Kelvra_PositionHandle>> SpawnBalls;
  std::vector<engine::Ref<Kelvra_PositionHandle>> PotedBalls;
  std::vector<engine::Ref<Kelvra_PositionHandle>> RemainingBalls;  // target balls still on the table
  std::vector<engine::Ref<engine::Rigidbody>> BallRb;
  // RemainingBalls once CheckClosestBalls has sorted it (nearest to a pocket first); null before.
  std::vector<engine::Ref<Kelvra_PositionHandle>>* SortedBalls = nullptr;
  bool IsPowerUpActive = true;
  engine::Ref<engine::GameObject> MagnetZone;

  // The rest poll: raises OnTurnComplete once a shot was sent and every ball in play rests.
  void CheckBalls();
  // Spawned balls that are neither the cue ball nor obstacle balls.
  int GetSpawnBallCount() const;
  // Every remaining target ball orders its pockets; RemainingBalls is sorted by the nearest.
  void CheckClosestBalls();
  // Clears the shot records of the remaining target balls and the score's per-shot flags.
  void ResetShotsData();
  // Every spawned ball's body kinematic (true) or simulated (false).
  void SetKinematic(bool on);
  void ApplyMagnetZone(engine::Transform* node);
  // ---- Boosters ----
  // Badge of one booster button: its count text (empty at 0 or less) and badge sprite.
  struct BoosterBadge {
    std::string text;
    std::string sprite;  // "BoosterCounterPlus" or "BoosterCounterBlank"
    int fontSize = 30;
  };
  static constexpr int kBoosterCount = 4;  // lightning, undo, extra length, cue ball in hand
  static int ButtonIndex(PowerUpType kind);  // -1 for any other kind
  // The four booster buttons (set up by the booster panel), in ButtonIndex order.
  std::vector<engine::Ref<engine::Button>> allPowerButtons;
  engine::Ref<engine::Image> lightingBg, UndoBg, lengthBg, ballInHandBg;
  engine::Ref<engine::Text> lightingCountText, undoCountText, lengthBoosterCountText, ballInHandCountText;
  BoosterBadge Badges[kBoosterCount];
  bool ButtonInteractable[kBoosterCount] = {true, true, true, true};
  float waittime = 0;

  // Uses the booster (count >= 1) or offers it in the purchase popup.
  void CheckPower(int count, const PowerDetail& detail, std::function<void()> action);
  void UpdatePowerCount();
  void PowerButtonsStatus(bool on);
  void SetButtonInteractable(PowerUpType kind, bool on);
  bool IsPowerEnable() const;
  // The tutorial of one booster: a free first booster when none is left, then the panel's pointer.
  void SetPowerUpTutorial(PowerUpType kind);
  void ClosePowerUpTutorial();
  // Every object ball in play to a new free place; takes no booster.
  void ShuffleBalls();

  // ---- Lightning strike: choosing the point ----
  bool IsLightingSelected = false;
  engine::Ref<engine::GameObject> LightningPanel, LightningTutorialPanel, mainPanel;
  int LightningStikeLayers = ~((1 << 12) | (1 << 30));
  void LightingStrikes();
  // A tap at this screen point while choosing (as the pointer press gives it).
  void LightningTap(engine::Vector2 screen);

  // Whether the ball counts as moving for the poll.
  static bool IsMoving(const Kelvra_PositionHandle& ball);
  // The auto-aim search of the table.
  AutoAim& autoAim();
  // Turns the cue towards the best straight pot (the early levels' turn start).
  void SetAutoAimCuePos();

  Kelvra_PlayingHandler();
  ~Kelvra_PlayingHandler() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine ShuffleRoutine();
  bool AllBallsRest() const;
  void CompleteTurn();
  std::unique_ptr<AutoAim> autoAim_;
};
