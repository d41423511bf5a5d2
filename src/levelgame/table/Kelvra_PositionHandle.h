#pragma once
// One ball of the trick-shot table (the cue ball or an object ball), beside its rigid body, sphere
// collider and renderer: when it counts as moving, the slowing corrections on top of the physics,
// collision sounds, the shot records the score reads, the pot sequence (steered into the pocket,
// hidden beneath the table, completed after a speed-dependent delay, pushed clear of the mouth,
// taken off the table) and the scripted moves of set-up, undo, the shuffle and one-ball levels.
// Distances are world units, times seconds of game time unless named otherwise.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {
class Collider;
class Rigidbody;
struct Sprite;
class WorldRenderer;
}  // namespace engine
class Kelvra_Pots;
class Kelvra_TapParticle;
class RemoveCollider;

enum class BallBlocks : int { None = 0, Block_01 = 1, Block_02 = 2, Block_03 = 3 };

class Kelvra_PositionHandle : public engine::Component {
 public:
  // Physics defaults of a ball. Drag and angular drag are equal so that a rolling object ball keeps
  // rolling while it slows (a larger angular drag would brake it through the cloth's friction).
  static constexpr float kDefaultDrag = 0.35f;
  static constexpr float kDefaultAngularDrag = 0.35f;
  static constexpr float kDefaultMass = 0.08f;
  // Rolling on the cloth: a constant deceleration (units/s^2) on top of the drag, the ball's radius
  // and how fast (per second) the cue ball's spin turns into rolling after the strike.
  static constexpr float kRollingResistance = 0.15f;
  static constexpr float kRollingRadius = 0.21f;
  static constexpr float kRollBlendRate = 8.0f;
  // Share of a ball's roll into a cushion that the cushion turns back with it (its nose sits above
  // the ball's centre). Without it a ball would leave the cushion still rolling into it, and the
  // cloth would brake it to about 40 % of its rebound speed within a few ball lengths.
  static constexpr float kCushionRollReturn = 0.85f;
  // Contact speed (|x| + |y| + |z|) of a full knock: about the cue ball's speed at full power, so a
  // full-power break is loud and a touch soft.
  static constexpr float kLoudKnockSpeed = 9.0f;
  // Placement searches give up after this many draws and keep the best candidate.
  static constexpr int kMaxPlacementTries = 200;

  bool IsWhiteBall = false;
  bool IsObstacleBall = false;
  bool IsActivated = true;
  bool IsBallPoted = false;
  engine::Ref<engine::Rigidbody> Rb;
  engine::Ref<engine::Collider> m_collider;
  engine::Ref<engine::WorldRenderer> m_meshrenderer;
  engine::Ref<engine::Transform> temptransform;
  engine::PhysicMaterial m_startmaterials;
  engine::PhysicMaterial m_material;  // taken by the collider while potted

  // Rest detector.
  bool m_BallInMovement = false;
  float m_BallMovementTime = 0;  // seconds of physics steps rolling slower than 1
  bool IsPositionChanged = false;
  float velocityThreshold = 0.05f;
  float angularVelocityThreshold = 0.05f;
  float positionChangeThreshold = 0.0001f;  // squared distance per step
  float rotationChangeThreshold = 0.0001f;  // degrees per step
  engine::Vector3 lastPosition;
  engine::Quaternion lastRotation;
  float timeSinceStable = 0;

  // Shot records.
  engine::Ref<engine::GameObject> hitByBall;
  engine::Vector3 initialBallPosition;
  engine::Vector3 bumperCollided;  // zero: no cushion yet
  bool IsBallMoveFromOrigin = false;

  // The table's pocket objects; this ball's own copy, which GetDistance sorts nearest first (the
  // table's list keeps its order, so indexes into it stay valid).
  std::vector<engine::Ref<engine::GameObject>> Potes;
  std::vector<float> Distance, Angles;
  engine::Ref<engine::GameObject> ClosestPotes;
  engine::Vector3 TargetPos;
  engine::Vector3 ShufflePosition;  // where the running shuffle sends this ball (zero: nowhere)
  engine::Vector3 Direction;  // where the entry animation moves the ball

  // Pot state.
  engine::Ref<Kelvra_Pots> _FoundPot;
  engine::Ref<Kelvra_Pots> whiteball_kelvra_pots;
  bool m_startingpot = false;
  bool m_moveablepot = false;
  bool AddLastForce = false;
  bool AddLastWhiteForce = false;
  int IsPotedID = 0;
  engine::Ref<RemoveCollider> PocketGate;
  bool is_ball_pocket_using_powers = false;
  bool PotesFounded = false;  // the aim predicted this ball into a pocket

  // Appearance.
  std::string BallRaySprites;  // catalogue name of the aim-line texture for this ball
  engine::Color tempColor = engine::Color::white();
  engine::Ref<Kelvra_TapParticle> ObstacleHighlightMask;

  // Block balls and table features.
  int TotalHitCounts = 0;
  int HitCounts = 0;
  BallBlocks m_CurrentStates = BallBlocks::None;
  engine::Ref<engine::GameObject> _HitRenderer;
  std::vector<const engine::Sprite*> _TempSprites;  // index = hits left
  std::string BlockBlastExplosion;                  // effect resource name
  bool _IsDelayActivated = false;
  bool IsSpikeActivated = false;
  bool IsTeleport = false;
  engine::Vector3 SaveVelocity;

  // Auto-aim: aim point of this ball's best clean candidate, zero when none.
  engine::Vector3 BestPossiblePosition;

  void ResetPhysicsToDefault();
  // Sorts Potes by planar distance; ClosestPotes is the first.
  void GetDistance();
  // At the cue ball's first contact: after a straight hit without spin it keeps rolling.
  void CheckDrag(float angle);
  // Stops tweens on the ball and restores the physics defaults.
  void StopTweening();
  void MoveBall(engine::Vector3 TargetPosition, float Time, float Waitime, engine::Quaternion IsLastBall,
                bool IsSpecialUndo, bool IsOneBallGame, bool IsDefaultBall);
  engine::Routine ApplyShuffle(engine::Vector3 oldPosition, engine::Quaternion oldRotation,
                               Kelvra_PositionHandle* positionHandle);
  void ActiveBall();
  // False for the zero vector or within 0.8 of any listed ball or the placement probe.
  bool IsPositionValid(engine::Vector3 position, const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls) const;
  void ResetBalls();
  void ResetPocketGate();
  // Forgets the pocket of the last pot (and lets its gate hold this ball again).
  void ClearPocket();
  bool IsSleep() const;
  void StopBallMovement();

  // Pots.
  void RemoveBall(bool isMovable, engine::GameObject* potObject, bool isManuallyPotted);
  void WhiteBallPoted(bool IsMoveable, engine::GameObject* PottedHoles);
  void BallIsPoted();
  void AddFinalMove();
  void SetDisable();
  engine::Routine RemoveCheckBalls(float RandomTime, Kelvra_PositionHandle* _Renderer);

  // Blocks.
  static constexpr float kBlockHitDelay = 0.2f;  // a hit counts this long after its explosion
  void SetBlock(int TargetBlock);
  void SetSprites();
  void ActiveColliders();
  void SetDelayInHitCounts();

  // Table features.
  static constexpr float kTeleportGuard = 0.5f;  // no second portal move this soon
  // A spiked ball back on the table at a re-spot target.
  void UpdatePosition();
  // Carried by a portal: a zero coordinate of the target keeps the ball's own.
  void TeleportPosition(engine::Vector3 TargetPosition);

  // The seconds a pot takes to complete at entry speed s.
  static float ObjectBallPotDelay(float s);
  static float CueBallPotDelay(float s);
  // A cushion or ball knock's volume for a contact speed sum (0..1).
  static float KnockVolume(float speedSum);
  // The slow-roll step at speed v and angular speed w after a physics step of `t` seconds.
  void SlowRoll(float speed, float angularSpeed, float t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void CheckBallState();
  void HitSpike();
  void BlockHit();
  // A ball inside a moving pocket is held at its centre while the pocket moves.
  void HoldInMoveablePocket();
  // Delayed calls of features that must not be lost when a turn completes.
  void FinishFeatureCalls();
  // One step of rolling on the cloth (and the cue ball's drawn spin).
  void Roll(float dt);
  // Turns the roll into a cushion around, after a contact whose normal is `normal`.
  void TurnRollAtCushion(engine::Vector3 normal);
  void ResetData();
  void PotStart(Kelvra_Pots& pot, engine::Collider& trigger);
  void GateCount();
  void ShotKinds();
  void SetLayerCollisions(bool collide);
  engine::Vector3 FreeTablePoint(engine::Vector3 first, const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls);
  int PocketIndex(const Kelvra_Pots* pot) const;

  // The pocket of the current pot, whatever kind of ball; its gate is the one counted.
  engine::Ref<Kelvra_Pots> potPocket_;
  float entrySpeed_ = 0;
  bool started_ = false;
};
