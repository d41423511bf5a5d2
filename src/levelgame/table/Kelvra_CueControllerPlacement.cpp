// The cue ball outside a shot: in hand (dragged by the player to a free spot) and shuffled to a
// random free point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_GameHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/CheckOverlapPosition.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"
#include "src/levelgame/table/TablePointValidator.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Depth of the in-hand icon while it is dragged; OnCueBallDrag writes it outright, whereas
// ShuffleBall keeps whatever depth the icon has and adds the offset's z.
constexpr float kIconDragZ = -0.5f;
constexpr float kIconDragAlpha = 0.75f;
// Multiplied by the frame time to give a Lerp fraction: a 0.01 s frame covers half of the
// remaining distance, and a frame of 0.02 s or longer covers all of it.
constexpr float kFollowRate = 50;  // per second: how fast the dragged ball follows the finger

// Walks from the collider up through its parents, so a collider on a child of the wind zone counts
// too. With no table or zone set, no parent can match and the object's name alone decides.
bool IsWindZone(const engine::Collider* c) {
  if (!c) return false;
  auto* table = Kelvra_TableHandler::Instance();
  const engine::GameObject* zone = table ? table->WindZone.get() : nullptr;
  for (const engine::Transform* t = &c->transform(); t; t = t->parent())
    if (&t->gameObject() == zone) return true;
  return c->gameObject().name().find("Wind") != std::string::npos;
}

}  // namespace

// The guard lets one activation through: a second call while the ball is in hand, or a call while
// it is moving, leaves the power-up count and the analytics untouched. The trigger sphere enabled
// here is built switched off by BuildRig.
void Kelvra_CueController::ActiveBallInHand() {
  if (IsBallInHand || _isballmoving) return;
  IsBallInHand = true;
  AnalyticsHelper::TriggerPowerAnalyticEvents(ServerDataExtension::PowerUpType::CueBallInHand, false);
  if (_isballinhandtriggers) _isballinhandtriggers->SetEnabled(true);
  ServerDataExtension::SetBallInHandTutorialComplete(true);
  ServerDataExtension::SaveData();
  SetCueBallHandPosition();
  ServerDataExtension::SetPowerUpCount(ServerDataExtension::PowerUpType::CueBallInHand, -1);
  ShotHooks::Call(ShotHooks::SetBoosterButtonInteractable, 3, false);
}

// Searches all the hits on the cue ball's own layer, since another collider there may be hit as
// well. While a drag has the ball's collider disabled this returns false, so a drag cannot rely on
// it to continue.
bool Kelvra_CueController::HitsCueBall(Vector2 screen) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !CueSphereCollider || !CueSphereCollider->isActiveAndEnabled()) return false;
  std::array<engine::RaycastHit, 8> hits{};
  int n = engine::Physics::RaycastAll(cam->ScreenPointToRay(screen), hits, engine::Physics::kInfinity,
                                      1 << gameObject().layer(), engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < n; ++i)
    if (hits[static_cast<size_t>(i)].collider == CueSphereCollider.get()) return true;
  return false;
}

void Kelvra_CueController::PlacementPointer() {
  // The cue ball's pointer events: a press on its collider, then a drag every frame it is held and
  // the release wherever the finger is.
  Vector2 pointer = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown() && HitsCueBall(pointer)) {
    // Latched until the release, so the drag goes on when the finger outruns the ball and when
    // OnCueBallDrag switches the collider off.
    pressedOnCueBall_ = true;
    OnCueBallDown(pointer);
  } else if (pressedOnCueBall_ && engine::Input::GetMouseButton()) {
    OnCueBallDrag(pointer);
  }
  // Tested apart from the press and drag branches, so a press and a release seen in the same frame
  // still reach both handlers.
  if (pressedOnCueBall_ && engine::Input::GetMouseButtonUp()) {
    pressedOnCueBall_ = false;
    OnCueBallUp();
  }
}

// Records where the finger and the ball were, which lets the drag apply the finger's travel
// instead of its absolute position. Cancelling first drops a HoldTime call left from an earlier
// press, so one at most is pending.
void Kelvra_CueController::OnCueBallDown(Vector2 screen) {
  if (!IsBallInHand || IsGameCompleted() || ShotHooks::Ask(ShotHooks::IsLightningStrikeRunning, false)) return;
  is_selected = true;
  last_mouse_offset = TouchWorld(screen);
  start_mouse_position = transform().position();
  CancelInvoke("HoldTime");
  Invoke("HoldTime", kHoldTime, [this] { HoldTime(); });
}

void Kelvra_CueController::OnCueBallDrag(Vector2 screen) {
  if (!IsBallInHand || IsGameCompleted() || ShotHooks::Ask(ShotHooks::IsLightningStrikeRunning, false)) return;
  // A release sets current_mouse_down_time back to 0, so every new press has to get it above zero
  // again before the ball will move.
  if (!_isservicestart || current_mouse_down_time <= 0) return;
  _iswhiteballmoving = true;
  HideAllControllers();
  if (CueSphereCollider) CueSphereCollider->SetEnabled(false);
  if (_CueBallHand) {
    if (auto* a = _CueBallHand->GetComponent<engine::Animator>()) a->Stop();
    _CueBallHand->transform().SetLocalScale({1, 1, 1});
    if (auto* sprite = _CueBallHand->GetComponentInChildren<engine::SpriteRenderer>()) sprite->color.a = kIconDragAlpha;
  }
  Vector3 v = TouchWorld(screen);
  // Keeps the grip point under the finger: pressed at x 1.1 on a ball at 1.0, a finger now at 1.5
  // gives 1.5 - 1.1 + 1.0 = 1.4, so an off-centre grab causes no jump.
  Vector3 p = v - last_mouse_offset + start_mouse_position;
  p.z = Kelvra_GameHandler::zaxis;
  move_mouse_position = p;
  // Balls are checked by distance because the layer mask used by IsPlacementFree leaves them out.
  // Entry 0 is not measured, and a ball with a nonzero HitCounts uses its own limit.
  is_position_not_available = false;
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (size_t i = 1; i < playing->SpawnBalls.size(); ++i) {
      auto& ball = playing->SpawnBalls[i];
      if (!ball || !ball->gameObject().activeInHierarchy()) continue;
      Vector3 b = ball->transform().position();
      float limit = ball->HitCounts != 0 ? kBlockBallClearance : kBallClearance;
      if (Vector2::Distance({b.x, b.y}, {p.x, p.y}) < limit) {
        is_position_not_available = true;
        break;
      }
    }
  // A refused point moves nothing: the ball and icon wait at their last positions until the finger
  // reaches a free point.
  if (is_position_not_available) return;
  if (!IsPlacementFree(p)) {
    if (BallInHandBG) BallInHandBG->color = ball_background_negative_color;
    return;
  }
  last_available_position = p;
  if (_CueBallHand)
    _CueBallHand->transform().SetPosition({p.x + _CueBallHandOffset.x, p.y + _CueBallHandOffset.y, kIconDragZ});
  // The icon has already gone straight to the target, while the ball eases after it. The upper
  // clamp stops a long frame from carrying the ball past the finger.
  float f = std::clamp(engine::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
  Vector3 now = transform().position();
  Vector3 to = Vector3::Lerp(now, {p.x, p.y, Kelvra_GameHandler::zaxis}, f);
  // Body and transform get the same position, and leftover speed is cleared so that physics does
  // not push the held ball away between frames.
  if (_Rb) {
    _Rb->SetVelocity({});
    _Rb->SetAngularVelocity({});
    _Rb->SetPosition(to);
  }
  transform().SetPosition(to);
}

// Cancelling HoldTime keeps a short tap from firing it after the finger is gone. A press that
// OnCueBallDown refused never set is_selected, so its release stops before the controls are
// touched.
void Kelvra_CueController::OnCueBallUp() {
  CancelInvoke("HoldTime");
  current_mouse_down_time = 0;
  bool wasSelected = is_selected;
  is_selected = false;
  _iswhiteballmoving = false;
  if (!wasSelected) return;
  // Undoes the switch-off made during the drag; without it HitsCueBall would fail and the ball
  // could not be picked up again.
  if (CueSphereCollider) CueSphereCollider->SetEnabled(true);
  ShowControl();
  SetCueBallHandPosition();
}

// A point is free when exactly one foreign collider overlaps the ball there and it is the cloth.
// Cloth alone gives a count of 1 and passes; cloth plus a cushion gives 2 and fails; no hit at
// all, as off the table, fails too.
bool Kelvra_CueController::IsPlacementFree(Vector3 p) {
  // The spare slots leave room for the colliders skipped below, so they do not crowd out real
  // obstacles.
  std::array<engine::Collider*, kMaxPlacementHits + 4> found{};
  int n = engine::Physics::OverlapSphere({p.x, p.y, Kelvra_GameHandler::zaxis}, radius, found, layers);
  hitColliderCount = 0;
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = found[static_cast<size_t>(i)];
    // The ball itself, its in-hand trigger and the placement probe never count.
    if (c == CueSphereCollider.get() || c == _isballinhandtriggers.get() ||
        (OverlapSphere && c == OverlapSphere->sphere.get()))
      continue;
    // The count goes on after the array is full, so hitColliderCount may exceed the number of
    // stored entries; a loop over hitColliders needs its own bound.
    if (hitColliderCount < static_cast<int>(kMaxPlacementHits)) hitColliders[static_cast<size_t>(hitColliderCount)] = c;
    ++hitColliderCount;
  }
  if (hitColliderCount == 1) return hitColliders[0]->gameObject().tag() == "table_surface";
  if (hitColliderCount >= 2 && IsWindZone(hitColliders[0])) LogData::Log("You Can not place ball inside wind area!");
  return false;
}

// Stops the ball, draws random points until one is clear enough, then hands the result to the
// position handle, which makes the move.
void Kelvra_CueController::ShuffleBall() {
  if (_Rb) {
    _Rb->SetVelocity({});
    _Rb->SetAngularVelocity({});
    _Rb->SetConstraints(_Rb->constraints() | engine::RigidbodyConstraints::FreezePositionZ);
    _Rb->maxAngularVelocity = 150;
  }
  auto* playing = Kelvra_PlayingHandler::Instance();
  auto* validator = TablePointValidator::Instance();
  // The distance of a candidate to the nearest object ball or shuffle target (infinity with none).
  auto clearance = [&](Vector3 c) {
    float best = std::numeric_limits<float>::infinity();
    // Without a playing handler every draw is infinitely clear, so the first nonzero point is
    // accepted.
    if (!playing) return best;
    for (size_t i = 1; i < playing->SpawnBalls.size(); ++i) {
      auto& ball = playing->SpawnBalls[i];
      if (!ball || ball.get() == _Kelvra_PositionHandle.get()) continue;
      Vector3 b = ball->transform().position();
      best = std::min(best, Vector2::Distance({b.x, b.y}, {c.x, c.y}));
      // A ball's shuffle target counts as well as its present place, so the cue ball does not take
      // a spot another ball is being sent to. A zero vector means no target.
      Vector3 s = ball->ShufflePosition;
      if (s != Vector3{}) best = std::min(best, Vector2::Distance({s.x, s.y}, {c.x, c.y}));
    }
    return best;
  };
  // Bounded search: after kMaxShuffleTries draws the clearest point drawn is taken; with no point
  // at all the cue ball stays where it is.
  Vector3 point = transform().position(), best{};
  // Starts below any real distance, so even a draw at distance 0 is remembered, and a value still
  // negative afterwards means nothing was drawn.
  float bestClearance = -1;
  bool accepted = false;
  for (int tries = 0; validator && tries < kMaxShuffleTries; ++tries) {
    Vector3 c = validator->GetPosition();
    if (c == Vector3{}) continue;
    float d = clearance(c);
    if (d >= kShuffleClearance) {
      point = c;
      accepted = true;
      break;
    }
    // If draws at 0.4, 0.7 and 0.5 all fall short of kShuffleClearance, the one at 0.7 is kept.
    if (d > bestClearance) {
      bestClearance = d;
      best = c;
    }
  }
  if (!accepted) {
    if (bestClearance >= 0) point = best;
    LogData::LogWarning("[CueController] No point 1.0 clear of every ball for the shuffle; using the clearest one");
  }
  point.z = Kelvra_GameHandler::zaxis;
  if (_Kelvra_PositionHandle) {
    _Kelvra_PositionHandle->ShufflePosition = point;
    _Kelvra_PositionHandle->MoveBall(point, 1, 0, engine::Quaternion::Euler(0, 90, 0), false, false, false);
    _Kelvra_PositionHandle->IsActivated = true;
    if (_Kelvra_PositionHandle->m_meshrenderer) _Kelvra_PositionHandle->m_meshrenderer->SetEnabled(true);
  }
  if (_CueBallHand) {
    Vector3 icon = _CueBallHand->transform().position();
    _CueBallHand->transform().SetPosition(
        {point.x + _CueBallHandOffset.x, point.y + _CueBallHandOffset.y, icon.z + _CueBallHandOffset.z});
  }
  WhiteRotationupdate = true;
  // Puts the ball back on its normal layer; on kAssistLayer it would pass through object balls, as
  // BuildRig sets up.
  gameObject().SetLayer(Kelvra_StaticData::kCueBallLayer);
}
