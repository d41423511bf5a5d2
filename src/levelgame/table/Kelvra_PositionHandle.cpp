#include "src/levelgame/table/Kelvra_PositionHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_Pots.h"

using engine::Vector3;

namespace {

bool TagHasBall(std::string_view tag) { return tag.find("Ball") != std::string_view::npos; }

float Sum(Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

}  // namespace

void Kelvra_PositionHandle::Awake() {
  Rb = GetComponent<engine::Rigidbody>();
  m_collider = GetComponent<engine::Collider>();
  m_meshrenderer = GetComponent<engine::WorldRenderer>();
  temptransform = &transform();
  if (m_collider) m_startmaterials = m_collider->sharedMaterial();
}

void Kelvra_PositionHandle::OnEnable() {
  Kelvra_PlayingHandler::OnTurnComplete.Subscribe(this, [this] { ResetData(); });
}

void Kelvra_PositionHandle::OnDisable() { Kelvra_PlayingHandler::OnTurnComplete.Unsubscribe(this); }

void Kelvra_PositionHandle::Start() {
  if (m_meshrenderer) m_meshrenderer->sortingLayerName = "tableLayer";
  if (m_collider) m_startmaterials = m_collider->sharedMaterial();
  Distance.assign(Potes.size(), 0.0f);
  Angles.assign(Potes.size(), 0.0f);
  if (CompareTag("WhiteBall")) {
    IsWhiteBall = true;
    if (Rb) Rb->SetConstraints(Rb->constraints() | engine::RigidbodyConstraints::FreezePositionZ);
  }
  GetDistance();
  SetBlock(TotalHitCounts);
  IsPositionChanged = false;
  lastPosition = transform().position();
  lastRotation = transform().rotation();
  started_ = true;
}

void Kelvra_PositionHandle::ResetPhysicsToDefault() {
  if (!Rb) return;
  Rb->drag = kDefaultDrag;
  Rb->angularDrag = kDefaultAngularDrag;
  Rb->SetMass(kDefaultMass);
}

void Kelvra_PositionHandle::GetDistance() {
  Vector3 me = transform().position();
  auto planar = [&](const engine::Ref<engine::GameObject>& pot) {
    if (!pot) return std::numeric_limits<float>::infinity();
    Vector3 p = pot->transform().position();
    return engine::Vector2::Distance({me.x, me.y}, {p.x, p.y});
  };
  std::stable_sort(Potes.begin(), Potes.end(), [&](auto& a, auto& b) { return planar(a) < planar(b); });
  ClosestPotes = Potes.empty() ? engine::Ref<engine::GameObject>{} : Potes.front();
  Distance.assign(Potes.size(), 0.0f);
  if (Angles.size() != Potes.size()) Angles.assign(Potes.size(), 0.0f);
  for (size_t i = 0; i < Potes.size(); ++i)
    if (Potes[i]) Distance[i] = Vector3::Distance(transform().localPosition(), Potes[i]->transform().localPosition());
}

void Kelvra_PositionHandle::CheckDrag(float angle) {
  auto* cue = Kelvra_CueController::Instance();
  auto* game = Kelvra_GameHandler::Instance();
  if (!cue || !cue->_isservicestart || !IsWhiteBall || (game && game->isWhiteBallPoted)) return;
  if (IsTeleport || !Rb) return;
  if (angle < 0.5f && cue->_trickshotposition.sqrMagnitude() == 0) {
    Rb->drag = 0;
    Rb->angularDrag = 1.5f;
  }
}

void Kelvra_PositionHandle::StopTweening() {
  engine::Tweens::Kill(&transform());
  engine::Tweens::Kill(&gameObject());
  ResetPhysicsToDefault();
}

bool Kelvra_PositionHandle::IsSleep() const { return Rb && Rb->IsSleeping(); }

void Kelvra_PositionHandle::StopBallMovement() {
  if (auto* force = GetComponent<engine::ConstantForce>()) engine::Destroy(force);
  if (!Rb) return;
  Rb->SetVelocity({});
  Rb->SetIsKinematic(true);
}

void Kelvra_PositionHandle::FixedUpdate() {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false) || !Rb) return;
  if (!IsWhiteBall && CompareTag("WhiteBall")) {  // tagged after its first frame
    IsWhiteBall = true;
    Rb->SetConstraints(Rb->constraints() | engine::RigidbodyConstraints::FreezePositionZ);
  }
  if (m_startingpot) {
    if (!m_moveablepot && !AddLastForce && !AddLastWhiteForce) AddFinalMove();
    if (IsWhiteBall && m_moveablepot) {
      Rb->SetVelocity({});
      Rb->SetIsKinematic(true);
      transform().SetLocalScale({});
      m_moveablepot = false;
    }
  } else if (m_BallInMovement) {
    if (m_BallMovementTime > 0.05f) IsPositionChanged = true;
    float speed = Rb->velocity().magnitude();
    if (speed < 1) {
      // The step's own time: a frame's time added in every step of it would make the stop depend on
      // the frame rate.
      SlowRoll(speed, Rb->angularVelocity().magnitude(), engine::Time::fixedDeltaTime());
    } else {
      ResetPhysicsToDefault();
    }
    auto* game = Kelvra_GameHandler::Instance();
    // A potted cue ball that slows down is drawn into its pocket. Without a pocket (a spike, a
    // removal) there is nothing to draw it to.
    if (game && game->isWhiteBallPoted && IsWhiteBall && speed < 1 && whiteball_kelvra_pots &&
        whiteball_kelvra_pots->CenterOfPots) {
      Vector3 to = (whiteball_kelvra_pots->CenterOfPots->position() - transform().position()).normalized();
      Rb->AddForce(to * 2.0f, engine::ForceMode::VelocityChange);
    }
  }
  // Rolling goes on below the rest detector's thresholds, so a ball comes to a true stop on its own
  // and not when the turn happens to end.
  auto* game = Kelvra_GameHandler::Instance();
  bool cuePotted = game && game->isWhiteBallPoted && IsWhiteBall;
  if (!m_startingpot && !IsBallPoted && !cuePotted && !IsTeleport && !Rb->isKinematic())
    Roll(engine::Time::fixedDeltaTime());
  HoldInMoveablePocket();
  CheckBallState();
}

void Kelvra_PositionHandle::SlowRoll(float speed, float angularSpeed, float t) {
  if (!Rb) return;
  bool long_enough = m_BallMovementTime > 3 || (m_BallMovementTime > 2 && angularSpeed < 3);
  if (!long_enough) {
    m_BallMovementTime += t;
    return;
  }
  if (speed < 0.5f) {
    Rb->angularDrag += 2 * t;
    Rb->drag += 2.5f * t;
  } else {
    m_BallMovementTime = 0;
  }
}

void Kelvra_PositionHandle::Roll(float dt) {
  // A sleeping object ball is still (both velocities zero): the loss below would leave it so.
  if (!IsWhiteBall && Rb->IsSleeping()) return;
  Vector3 v = Rb->velocity();
  Vector3 w = Rb->angularVelocity();
  // The cloth's rolling resistance: a constant loss of speed in the table plane, taken from the spin
  // alike so that a rolling ball keeps rolling. It brings a ball to rest smoothly.
  float planar = std::sqrt(v.x * v.x + v.y * v.y);
  float loss = kRollingResistance * dt;
  float keep = planar > loss ? 1 - loss / planar : 0;
  v.x *= keep;
  v.y *= keep;
  w *= keep;
  if (IsWhiteBall) {
    // The cue ball is held in the table plane, off the cloth, so nothing turns it: its spin is
    // blended from the strike's towards rolling, w = v x n / r with n the cloth's normal (+z).
    float r = kRollingRadius;
    Vector3 rolling{v.y / r, -v.x / r, 0};
    w = Vector3::Lerp(w, rolling, std::min(1.0f, dt * kRollBlendRate));
  }
  Rb->SetVelocity(v);
  Rb->SetAngularVelocity(w);
}

void Kelvra_PositionHandle::TurnRollAtCushion(Vector3 normal) {
  if (!Rb || Rb->isKinematic() || IsBallPoted || m_startingpot) return;
  // The cushion's normal in the table plane, pointing away from it.
  engine::Vector2 n{normal.x, normal.y};
  if (n.sqrMagnitude() < 1e-6f) return;
  n = n.normalized();
  // The speed the spin rolls at on the cloth (the inverse of w = v x n / r).
  Vector3 w = Rb->angularVelocity();
  float r = kRollingRadius;
  engine::Vector2 roll{-w.y * r, w.x * r};
  float into = roll.x * n.x + roll.y * n.y;
  if (into >= 0) return;  // already rolling away from it
  roll -= n * ((1 + kCushionRollReturn) * into);
  Rb->SetAngularVelocity({roll.y / r, -roll.x / r, w.z});
}

void Kelvra_PositionHandle::CheckBallState() {
  Vector3 position = transform().position();
  engine::Quaternion rotation = transform().rotation();
  float sqrSpeed = Rb->velocity().sqrMagnitude();
  float angular = Rb->angularVelocity().magnitude();
  float limit = velocityThreshold * velocityThreshold;
  if (m_BallInMovement) {
    bool stable = sqrSpeed < limit && angular < angularVelocityThreshold &&
                  (position - lastPosition).sqrMagnitude() < positionChangeThreshold &&
                  engine::Quaternion::Angle(lastRotation, rotation) < rotationChangeThreshold;
    if (stable) {
      timeSinceStable += engine::Time::fixedDeltaTime();
      // 0.1 s of steps, to the rounding of adding up the step.
      if (timeSinceStable >= 0.1f - 1e-5f) {
        m_BallInMovement = false;
        LogData::Log("Ball has stopped moving.");
      }
    } else {
      timeSinceStable = 0;
    }
  } else if (sqrSpeed > limit || angular > angularVelocityThreshold) {
    m_BallInMovement = true;
    timeSinceStable = 0;
  }
  lastPosition = position;
  lastRotation = rotation;
}

float Kelvra_PositionHandle::KnockVolume(float speedSum) { return std::clamp(speedSum / kLoudKnockSpeed, 0.0f, 1.0f); }

void Kelvra_PositionHandle::OnCollisionEnter(const engine::Collision& c) {
  if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false) || !c.gameObject) return;
  const std::string& other = c.gameObject->tag();
  Vector3 v = Rb ? Rb->velocity() : Vector3{};
  if (other == "bumper" && TagHasBall(tag()) && !IsTeleport) {
    auto* cue = Kelvra_CueController::Instance();
    if (IsWhiteBall && cue && cue->IsFirstCollision) StopTweening();
    IsBallMoveFromOrigin = true;
    if (c.contactCount > 0) TurnRollAtCushion(c.contacts[0].normal);
    ShotHooks::Play("SFX_CushionCollision", KnockVolume(Sum(v)));
  }
  if (c.gameObject->name() == "Spike") HitSpike();
  if (TagHasBall(other) && TagHasBall(tag())) ShotHooks::Play("SFX_BallCollision", KnockVolume(Sum(c.relativeVelocity)));
  if (other == "bumper" && bumperCollided == Vector3{}) bumperCollided = transform().position();
}

void Kelvra_PositionHandle::OnCollisionExit(const engine::Collision& c) {
  if (IsWhiteBall || !c.gameObject || !TagHasBall(c.gameObject->tag())) return;
  if (hitByBall) return;
  hitByBall = c.gameObject;
  if (c.gameObject->CompareTag("WhiteBall")) initialBallPosition = transform().position();
}

void Kelvra_PositionHandle::SetLayerCollisions(bool collide) {
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (!playing) return;
  for (auto& ball : playing->SpawnBalls)
    if (ball && ball.get() != this)
      engine::Physics::IgnoreLayerCollision(gameObject().layer(), ball->gameObject().layer(), !collide);
}

void Kelvra_PositionHandle::ResetData() {
  if (m_collider) m_collider->SetIsTrigger(false);
  if (Rb && !IsBallPoted) {
    Rb->maxDepenetrationVelocity = 1;
    Rb->SetVelocity({});
    Rb->SetAngularVelocity({});
  }
  ResetPhysicsToDefault();
  m_BallMovementTime = 0;
  SetLayerCollisions(true);
  // A take-off still pending from the final push happens now, so that no potted ball stays in play.
  bool takeOff = IsInvoking("SetDisable");
  // A cue ball stopped dead (a spike) may still wait for its pot to complete: the foul's move is
  // taken now rather than lost with the turn's calls.
  bool foul = IsWhiteBall && IsInvoking("BallIsPoted");
  FinishFeatureCalls();
  StopAllCoroutines();
  CancelInvoke();
  if (foul) BallIsPoted();
  if (takeOff) SetDisable();
  if (auto* force = GetComponent<engine::ConstantForce>()) engine::Destroy(force);
  if (IsSpikeActivated) UpdatePosition();
}

void Kelvra_PositionHandle::SetBlock(int TargetBlock) {
  if (IsWhiteBall || CompareTag("WhiteBall")) return;
  if (TargetBlock == 0) {
    m_CurrentStates = BallBlocks::None;
    return;
  }
  if (TargetBlock < 1 || TargetBlock > 3) return;
  m_CurrentStates = static_cast<BallBlocks>(TargetBlock);
  if (Rb) {
    Rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    Rb->SetIsKinematic(true);
  }
  HitCounts = TargetBlock;
}
