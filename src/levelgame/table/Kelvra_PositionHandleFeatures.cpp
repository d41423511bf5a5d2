// What the table's features do to a ball: block states and their hits, spikes, portal moves and
// the hold of a moving pocket.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/DontGoThroughThings.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "src/levelgame/table/Kelvra_ShadowHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TableFeatures.h"

using engine::Vector3;

namespace {

constexpr float kHoldTime = 0.08f;  // a held ball closes this share of its gap to the centre per second
constexpr float kHoldSpeed = 6.0f;

Kelvra_BlockCollider* BlockColliderOf(engine::GameObject* projector) {
  return projector ? projector->GetComponentInChildren<Kelvra_BlockCollider>(true) : nullptr;
}

engine::GameObject* SpriteHolder(engine::GameObject* projector) {
  if (!projector || projector->transform().childCount() == 0) return nullptr;
  return &projector->transform().GetChild(0)->gameObject();
}

}  // namespace

// ---- Blocks ----

void Kelvra_PositionHandle::SetSprites() {
  if (_TempSprites.empty())
    if (auto* rs = engine::RenderSystem::TryGet()) {
      // Index = hits left; no picture without hits.
      _TempSprites = {nullptr, rs->sprites().Get("Block1"), rs->sprites().Get("Block2"), rs->sprites().Get("Block3")};
    }
  bool active = gameObject().activeInHierarchy();
  if (active && !_HitRenderer)
    if (auto* shadow = GetComponent<Kelvra_ShadowHandle>(); shadow && shadow->_projector) {
      _HitRenderer = shadow->_projector;
      if (auto* block = BlockColliderOf(_HitRenderer.get()); block && !IsWhiteBall && HitCounts > 0) block->Ball = this;
    }
  if (IsWhiteBall) return;
  engine::GameObject* holder = SpriteHolder(_HitRenderer.get());
  if (!holder) return;
  bool show = HitCounts > 0 && active;
  holder->SetActive(show);
  if (show && static_cast<size_t>(HitCounts) < _TempSprites.size())
    if (auto* r = holder->GetComponent<engine::SpriteRenderer>(); r && _TempSprites[static_cast<size_t>(HitCounts)])
      r->sprite = _TempSprites[static_cast<size_t>(HitCounts)];
}

void Kelvra_PositionHandle::ActiveColliders() {
  if (HitCounts <= 0 || !gameObject().activeInHierarchy()) return;
  auto* block = BlockColliderOf(_HitRenderer.get());
  if (!block) return;
  if (!block->Ball) block->Ball = this;
  block->transform().SetPosition(transform().position());
  // Its own ball stands inside it for good: no contact events for that pair, step after step.
  if (block->CapsuleColliders && m_collider) engine::Physics::IgnoreCollision(*block->CapsuleColliders, *m_collider, true);
  if (block->CapsuleColliders) block->CapsuleColliders->SetEnabled(true);
}

void Kelvra_PositionHandle::SetDelayInHitCounts() {
  if (auto* sparks = TableObstacleHandle::Instance()) sparks->AddSpark(transform().position());
  ShotHooks::Play("SFX_cue_collision", 0.6f);
  // A contact while a hit is pending adds no second hit: each hit needs its own contact.
  if (_IsDelayActivated || HitCounts <= 0) return;
  _IsDelayActivated = true;
  Invoke("BlockHit", kBlockHitDelay, [this] { BlockHit(); });
}

void Kelvra_PositionHandle::BlockHit() {
  HitCounts = std::max(HitCounts - 1, 0);
  if (HitCounts == 0 && Rb) {
    Rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    Rb->SetIsKinematic(false);
  }
  _IsDelayActivated = false;
  LogData::Log("Block hit: " + std::to_string(HitCounts) + " left");
  SetSprites();
}

// ---- Spikes ----

void Kelvra_PositionHandle::HitSpike() {
  if (IsSpikeActivated || IsBallPoted || m_startingpot || !IsActivated) return;
  auto* game = Kelvra_GameHandler::Instance();
  if (IsWhiteBall && game && game->isWhiteBallPoted) return;
  if (auto* sparks = TableObstacleHandle::Instance()) sparks->AddSpark(transform().position());
  auto* shadow = GetComponent<Kelvra_ShadowHandle>();
  if (IsWhiteBall) {
    if (shadow) shadow->DisableShadows();
    // A foul with no pocket: nothing to draw the ball toward, no gate to count.
    ClearPocket();
    WhiteBallPoted(false, nullptr);
  } else {
    if (m_meshrenderer) m_meshrenderer->SetEnabled(false);
    if (shadow) shadow->DisableShadows();
    IsSpikeActivated = true;
    // Hidden balls are not in the way of the others either.
    if (m_collider) m_collider->SetEnabled(false);
  }
  if (Rb) Rb->SetIsKinematic(true);
}

void Kelvra_PositionHandle::UpdatePosition() {
  if (!IsSpikeActivated) return;
  Vector3 target = transform().position();
  if (auto* table = Kelvra_TableHandler::Instance()) target = table->ReturnVector3(&transform());
  // The re-spot scan skips the cue ball; keep clear of it and of every other ball here.
  if (auto* playing = Kelvra_PlayingHandler::Instance()) target = FreeTablePoint(target, playing->SpawnBalls);
  target.z = Kelvra_GameHandler::zaxis;
  if (Rb) Rb->SetPosition(target);
  transform().SetPosition(target);
  if (auto* guard = GetComponent<DontGoThroughThings>()) guard->previousPosition = target;
  IsSpikeActivated = false;
  if (m_meshrenderer) m_meshrenderer->SetEnabled(true);
  if (m_collider) m_collider->SetEnabled(true);
  if (auto* shadow = GetComponent<Kelvra_ShadowHandle>()) shadow->ResetShadows();
  if (Rb) Rb->SetIsKinematic(m_CurrentStates != BallBlocks::None && HitCounts > 0);
}

// ---- Portals ----

void Kelvra_PositionHandle::TeleportPosition(Vector3 TargetPosition) {
  if (IsTeleport || !Rb) return;
  SaveVelocity = Rb->velocity();
  Rb->SetIsKinematic(true);
  IsTeleport = true;
  Vector3 p = transform().position();
  if (TargetPosition.x == 0) TargetPosition.x = p.x;
  if (TargetPosition.y == 0) TargetPosition.y = p.y;
  Vector3 at{TargetPosition.x, TargetPosition.y, Kelvra_GameHandler::zaxis};
  Rb->SetPosition(at);
  transform().SetPosition(at);
  // The jump is no tunnelling.
  if (auto* guard = GetComponent<DontGoThroughThings>()) guard->previousPosition = at;
  Rb->SetIsKinematic(false);
  Rb->SetVelocity(SaveVelocity);
  Invoke("ClearTeleport", kTeleportGuard, [this] { IsTeleport = false; });
}

// ---- Moving pocket ----

void Kelvra_PositionHandle::HoldInMoveablePocket() {
  if (!m_moveablepot || !potPocket_ || !potPocket_->IsMoveablePockets || !Rb || Rb->isKinematic()) return;
  Vector3 centre = potPocket_->transform().position();
  Vector3 gap{centre.x - transform().position().x, centre.y - transform().position().y, 0};
  Vector3 v = gap / kHoldTime;
  if (v.magnitude() > kHoldSpeed) v = v.normalized() * kHoldSpeed;
  Rb->SetVelocity({v.x, v.y, Rb->velocity().z});
}

void Kelvra_PositionHandle::FinishFeatureCalls() {
  // A pending hit or portal guard ends now rather than being dropped with the turn's calls.
  if (IsInvoking("BlockHit")) BlockHit();
  IsTeleport = false;
}
