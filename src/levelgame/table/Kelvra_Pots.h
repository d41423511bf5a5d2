#pragma once
// One pocket of the table: its trigger (on this object, tagged "Pot"), centre, mouth, gate,
// highlight glow and blocker, and the balls that entered it during the current turn.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine
class Kelvra_PositionHandle;
class RemoveCollider;

class Kelvra_Pots : public engine::Component {
 public:
  int EasePocketID = 0;
  engine::Ref<engine::ParticleSystem> CoinParticles;
  engine::Ref<RemoveCollider> PocketGate;
  engine::Ref<engine::Transform> CenterOfPots;
  engine::Ref<engine::Transform> OG;  // the mouth; the final push drives a ball along -right
  bool IsMoveablePockets = false;
  bool IsHighlightPocketActivated = false;
  std::vector<engine::Ref<Kelvra_PositionHandle>> PottedBalls;  // oldest first
  bool IsPocketBlock = false;
  engine::Ref<engine::GameObject> PocketBlocker;
  engine::Ref<engine::GameObject> PocketHighlightGlow;
  engine::Ref<engine::GameObject> Path;
  engine::Ref<engine::GameObject> MoveableCollide;

  // Lists the ball; when two or more balls in play are listed, the oldest (unless it is the cue
  // ball) is finished at once, and the oldest entry leaves the list.
  void AddPottedBall(Kelvra_PositionHandle* Ball);
  void CheckPots();
  // The moving pocket's punch of its scale when a ball drops in.
  void Punch();
  void HighlightOn(bool IsUndo);
  void HighlightOff();
  void PlayParticle();
  void AvoidCollisionWithPocket(engine::Collider* collider);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTurnComplete();
};
