// Scripted moves of a ball (level set-up, undo, shuffle, one-ball levels) and the undo resets.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/RemoveCollider.h"
#include "src/levelgame/table/TablePointValidator.h"

using engine::Vector3;

namespace {

constexpr float kBallScale = 0.42f;
// Measured between centres and compared with a strict less-than: a neighbour 0.79 away blocks a
// spot, one exactly 0.8 away does not.
constexpr float kClearance = 0.8f;

// Half to even at three decimals (0.0625 -> 0.062, 0.1875 -> 0.188).
float Round3(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0); }

bool CueBallInHand(const Kelvra_PositionHandle& ball) {
  auto* cue = Kelvra_CueController::Instance();
  return ball.IsWhiteBall && cue && cue->IsBallInHand;
}

}  // namespace

// Runs as a chain: the scale tween (0.25 s) must complete before the move starts, and the ball is
// handed back to physics when the move completes. For the shuffle's Time of 1.25 that is 0.25 +
// 1.25 * 1.25 = 1.8125 s. The call itself returns at once.
void Kelvra_PositionHandle::MoveBall(Vector3 TargetPosition, float Time, float /*Waitime*/,
                                     engine::Quaternion IsLastBall, bool IsSpecialUndo, bool IsOneBallGame,
                                     bool IsDefaultBall) {
  // Kept in the member because the move starts from a later callback and reads it there; a value
  // written during the scale phase becomes the destination.
  TargetPos = TargetPosition;
  bool hidden = IsOneBallGame && !IsDefaultBall;
  if (hidden && _HitRenderer && _HitRenderer->transform().childCount() > 0)
    _HitRenderer->transform().GetChild(0)->gameObject().SetActive(false);
  // Kinematic for the whole move, so that forces and contacts do not compete with the tweens over
  // the transform.
  if (Rb) Rb->SetIsKinematic(true);
  engine::Transform& t = transform();
  engine::Vector3 euler = IsLastBall.eulerAngles();
  engine::Tweens::DORotate(t, euler, Time * 1.275f).SetEase(engine::Ease::Linear);
  engine::Tweens::DOScale(t, hidden ? 0.0f : kBallScale, 0.25f).OnComplete([this, Time, euler, IsSpecialUndo, hidden] {
    engine::Transform& tr = transform();
    engine::Tweens::DOMove(tr, TargetPos, Time * 1.25f)
        .OnStart([this] {
          IsActivated = true;
          if (CueBallInHand(*this)) ShotHooks::Call(ShotHooks::HideCueBallHandIcon);
        })
        .OnComplete([this, IsSpecialUndo, hidden] {
          engine::Transform& done = transform();
          if (Rb) Rb->SetIsKinematic(true);
          // The rotation started with the move lasts 1.275 * Time against the move's 1.25 * Time,
          // so it is still running here. It is ended before the final pose is written.
          engine::Tweens::Kill(&done, true);
          Vector3 p = done.position();
          // Rounding to thousandths drops the tween's residue; the body then gets the same
          // position, so that it and the transform agree.
          done.SetPosition({Round3(p.x), Round3(p.y), Round3(p.z)});
          if (Rb) {
            Rb->SetPosition(done.position());
            Rb->SetVelocity({});
            Rb->SetAngularVelocity({});
          }
          if (m_collider) {
            m_collider->SetEnabled(false);
            m_collider->SetEnabled(true);
          }
          if (CueBallInHand(*this))
            if (auto* cue = Kelvra_CueController::Instance()) cue->SetCueBallHandPosition();
          if (ShotHooks::Ask(ShotHooks::IsUndoApplying, false)) {
            // A special undo skips bringing the cue control back, but FinishUndo is called for
            // both kinds.
            if (!IsSpecialUndo) {
              LogData::Log("undo data !");
              if (auto* cue = Kelvra_CueController::Instance()) {
                cue->_iscanshowcontroller = true;
                cue->Invoke("ShowControl", 0.25f, [cue] { cue->ShowControl(); });
              }
            }
            ShotHooks::Call(ShotHooks::FinishUndo);
          }
          if (hidden)
            gameObject().SetActive(false);
          else
            ActiveColliders();
          // A block ball with hits left stays kinematic and so immovable; other visible balls
          // return to the simulation.
          if (Rb && !hidden) Rb->SetIsKinematic(m_CurrentStates != BallBlocks::None && HitCounts > 0);
        });
    engine::Tweens::DORotate(tr, euler, Time * 1.275f).SetEase(engine::Ease::Linear);
  });
}

// The position's own z is ignored in favour of the table's. The list is not filtered: if this ball
// is in it, spots within 0.8 of where it now stands are refused too.
bool Kelvra_PositionHandle::IsPositionValid(Vector3 position,
                                            const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls) const {
  if (position == Vector3{}) return false;
  Vector3 p{position.x, position.y, Kelvra_GameHandler::zaxis};
  for (auto& b : balls)
    if (b && Vector3::Distance(b->transform().position(), p) < kClearance) return false;
  if (auto* cue = Kelvra_CueController::Instance(); cue && cue->OverlapSphere)
    if (Vector3::Distance(cue->OverlapSphere->transform().position(), p) < kClearance) return false;
  return true;
}

Vector3 Kelvra_PositionHandle::FreeTablePoint(Vector3 first,
                                              const std::vector<engine::Ref<Kelvra_PositionHandle>>& balls) {
  // Bounded: after kMaxPlacementTries draws the candidate farthest from every ball is taken.
  auto clearance = [&](Vector3 c) {
    float best = std::numeric_limits<float>::infinity();
    Vector3 p{c.x, c.y, Kelvra_GameHandler::zaxis};
    for (auto& b : balls)
      if (b && b.get() != this) best = std::min(best, Vector3::Distance(b->transform().position(), p));
    return best;
  };
  Vector3 candidate = first, best = first;
  // The zero vector means "no position", so it ranks below every real distance and the first
  // nonzero draw replaces it.
  float bestClearance = first == Vector3{} ? -1.0f : clearance(first);
  auto* validator = TablePointValidator::Instance();
  // The first pass tests the given point itself, and each failed pass draws the next candidate,
  // which is ranked at once in case no pass succeeds.
  for (int tries = 0; tries < kMaxPlacementTries; ++tries) {
    if (IsPositionValid(candidate, balls)) return candidate;
    // With no source of further points the search ends after one test and falls back to the given
    // point.
    if (!validator) break;
    candidate = validator->GetPosition();
    if (candidate == Vector3{}) continue;
    if (float c = clearance(candidate); c > bestClearance) {
      bestClearance = c;
      best = candidate;
    }
  }
  LogData::LogWarning("No free spot for " + gameObject().name() + "; using the clearest candidate");
  return best;
}

// Moves the ball passed in, not the one it runs on. The routine ends after 0.01 s, long before the
// move it starts has finished, so its end does not mean the ball has arrived.
engine::Routine Kelvra_PositionHandle::ApplyShuffle(Vector3 oldPosition, engine::Quaternion oldRotation,
                                                    Kelvra_PositionHandle* positionHandle) {
  if (auto* validator = TablePointValidator::Instance()) validator->CheckPointEaseUpdate();
  ShotHooks::Play("whoosh_sound", 1);
  auto* playing = Kelvra_PlayingHandler::Instance();
  if (positionHandle && playing) {
    // The first spawned ball is left out of the test; the offset is 0 for an empty list, so the
    // iterator does not pass the end.
    bool anyInPlay =
        std::any_of(playing->SpawnBalls.begin() + (playing->SpawnBalls.empty() ? 0 : 1), playing->SpawnBalls.end(),
                    [](auto& b) { return b && b->IsActivated && !b->IsBallPoted; });
    if (anyInPlay) {
      // One target for the ball, tested against every spawned ball (itself included) and the probe.
      Vector3 target = positionHandle->FreeTablePoint(oldPosition, playing->SpawnBalls);
      target.z = Kelvra_GameHandler::zaxis;
      positionHandle->MoveBall(target, 1.25f, 0, oldRotation, true, false, false);
    }
  }
  co_await engine::WaitSeconds{0.01f};
}

void Kelvra_PositionHandle::ActiveBall() {
  LogData::Log("ActivatedBalls");
  // Must come first: SetSprites and ActiveColliders below check that the object is active in the
  // hierarchy.
  gameObject().SetActive(true);
  Vector3 start = transform().position();
  // The ball and start point are parameters, not captures: parameters are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the first suspension.
  StartCoroutine([](Kelvra_PositionHandle* self, Vector3 first) -> engine::Routine {
    auto* playing = Kelvra_PlayingHandler::Instance();
    if (playing) {
      Vector3 p = self->FreeTablePoint(first, playing->SpawnBalls);
      self->SetSprites();
      self->ActiveColliders();
      self->transform().SetPosition({p.x, p.y, Kelvra_GameHandler::zaxis});
      if (self->Rb) self->Rb->SetPosition(self->transform().position());
      // A ball hidden by MoveBall was shrunk to zero, so activation alone would leave it
      // invisible.
      self->transform().SetLocalScale({kBallScale, kBallScale, kBallScale});
    }
    co_await engine::WaitSeconds{0.01f};
  }(this, start));
}

void Kelvra_PositionHandle::ResetBalls() {
  IsBallPoted = false;
  IsPositionChanged = false;
  m_startingpot = false;
  m_moveablepot = false;
  ClearPocket();
  if (m_meshrenderer) m_meshrenderer->SetEnabled(true);
  SetLayerCollisions(true);
  if (!IsObstacleBall && !IsWhiteBall)
    if (auto* playing = Kelvra_PlayingHandler::Instance()) {
      std::erase_if(playing->PotedBalls, [this](auto& b) { return b.get() == this; });
      // Added when absent, so repeated resets leave a single entry.
      if (std::none_of(playing->RemainingBalls.begin(), playing->RemainingBalls.end(),
                       [this](auto& b) { return b.get() == this; }))
        playing->RemainingBalls.emplace_back(this);
    }
  // Once the game is completed, the ball keeps its present material and kinematic state.
  if (!ShotHooks::Ask(ShotHooks::IsGameCompleted, false)) {
    if (m_collider) m_collider->SetMaterial(m_startmaterials);
    if (Rb) Rb->SetIsKinematic(false);
  }
  AddLastForce = false;
}

void Kelvra_PositionHandle::ResetPocketGate() {
  if (!PocketGate || !m_collider) return;
  if (engine::Collider* gate = PocketGate->GateCollider()) engine::Physics::IgnoreCollision(*m_collider, *gate, false);
}

void Kelvra_PositionHandle::ClearPocket() {
  // The gate is reached through the pocket, so its collision is restored before the reference is
  // dropped. Clearing whiteball_kelvra_pots also ends the pull that FixedUpdate applies to a slow
  // potted cue ball.
  if (potPocket_ && potPocket_->PocketGate && m_collider)
    if (engine::Collider* gate = potPocket_->PocketGate->GateCollider())
      engine::Physics::IgnoreCollision(*m_collider, *gate, false);
  potPocket_.reset();
  whiteball_kelvra_pots.reset();
}
