// Touches on the table: the drag speed, touch-down and release, taps on a ball or the cloth, the
// drag rotation of the cue and its ring.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/levelgame/table/Kelvra_TapParticle.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Pointer movement in the drag axes: 0.1 per pixel of a 540-pixel-wide screen.
constexpr float kAxisPerPixel = 0.1f;
// On a screen 1080 pixels wide each pixel counts 0.05 instead of 0.1, so a drag across the same
// share of the screen gives the same movement.
constexpr float kReferenceWidth = 540;

// The value from the CurrentSwipe hook is compared with these numbers directly, so their order
// must match what the hook returns. None also stands for a drag too short to have a direction.
enum Swipe { None = 0, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// Taps are timed in real seconds, whatever the game's time scale.
float Now() { return static_cast<float>(engine::Time::unscaledTime()); }

}  // namespace

void Kelvra_CueController::Update() {
  MeasureDragSpeed();
  PlacementPointer();
}

void Kelvra_CueController::MeasureDragSpeed() {
  // Drag speed, in screen pixels per second, once a frame: by the frame's first physics step when
  // it has one (so that the steps turn the cue by this frame's speed), else here in Update.
  int64_t frame = engine::Time::frameCount();
  if (speedFrame_ == frame) return;
  // Marked before the early return below, so a frame that begins over the interface is not
  // measured again by a later call.
  speedFrame_ = frame;
  if (IsPointerOverUIObject() || InputController::IsPointerOverInterface() || IsGameCompleted()) return;
  Vector2 now = engine::Input::mousePosition();
  // On the press the previous point becomes the current one; otherwise the jump from the last
  // touch would count as a very fast drag.
  if (engine::Input::GetMouseButtonDown()) previousMousePosition = now;
  if (engine::Input::GetMouseButton()) {
    float dt = engine::Time::unscaledDeltaTime();
    dragSpeed = dt > 0 ? Vector2::Distance(previousMousePosition, now) / dt : 0;
    // Slow drags keep a fifth of the full turn rate and fast ones stop at the full rate. For
    // example, 30 pixels in 0.02 s are 1500 per second, and with a maxSpeed of 3000 that gives
    // 0.5.
    NormalizeSpeed = std::clamp(dragSpeed / maxSpeed, 0.2f, 1.0f);
    previousMousePosition = now;
  }
}

// Records where and when the touch began, then decides what a quick release would mean. The
// outcome is left in IsClickOnBalls, IsSingleClickOnTable and nearest_possible_tapped_ball, which
// TouchRelease and TapAction read later.
void Kelvra_CueController::TouchDown(Vector2 screen) {
  startTime = Now();
  touchDownScreen = screen;
  start_input_position = TouchWorld(screen);
  // Kept for the whole drag: SwipeSign needs the side on which the touch began, not where the
  // finger is now.
  is_upper_side = start_input_position.y > transform().position().y;
  if (IsGameCompleted()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Ray r = cam->ScreenPointToRay(screen);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(r, hit, engine::Physics::kInfinity, everylayermask,
                                engine::QueryTriggerInteraction::Ignore) ||
      !hit.collider)
    return;
  engine::GameObject& hitObject = hit.collider->gameObject();
  // A touch on the cue ball itself is not a tap on a target, and the ball found by an earlier
  // touch is left alone.
  if (&hitObject == &gameObject()) {
    IsClickOnBalls = false;
    return;
  }
  nearest_possible_tapped_ball.reset();
  // Starting from infinity lets the first eligible ball win whatever its distance.
  nearest_distance_of_tapped_ball = std::numeric_limits<float>::infinity();
  if (auto* playing = Kelvra_PlayingHandler::Instance())
    for (auto& ball : playing->SpawnBalls) {
      if (!ball || ball->IsWhiteBall || ball.get() == _Kelvra_PositionHandle.get() || ball->IsBallPoted ||
          !ball->IsActivated)
        continue;
      Vector3 b = ball->transform().position();
      float d = Vector2::Distance({b.x, b.y}, {hit.point.x, hit.point.y});
      if (d < nearest_distance_of_tapped_ball) {
        nearest_distance_of_tapped_ball = d;
        nearest_possible_tapped_ball = ball;
      }
    }
  // The ray need not hit the ball: a hit point within the offset of its centre is enough, so a
  // finger landing just beside it still counts.
  bool tapped = nearest_possible_tapped_ball &&
                nearest_distance_of_tapped_ball < Kelvra_StaticData::nearest_tapped_ball_distance_offset;
  // The mask is tested first, so a ball lying near the touched point cannot be tapped through it.
  // The ball comes before the cloth, since a touch beside a ball usually hits the cloth.
  if (hitObject.name() == "blackmask") {
    IsClickOnBalls = IsSingleClickOnTable = false;
  } else if (tapped && nearest_possible_tapped_ball->gameObject().activeInHierarchy()) {
    IsClickOnBalls = IsSingleClickOnTable = true;
  } else if (hitObject.name() == "tablesurface") {
    IsClickOnBalls = false;
    IsSingleClickOnTable = true;
  }
}

// A touch acts as a tap if it ends within maxClickDuration; the small addition absorbs float
// rounding at the limit.
void Kelvra_CueController::TouchRelease(Vector2 screen) {
  if (Now() - startTime <= maxClickDuration + 1e-4f) {
    if (IsSingleClickOnTable) {
      // Must be stored before TapAction, which compares it with the touch-down point.
      lastReleaseScreen_ = screen;
      TapAction();
      _iscanrunning = true;
      _isdisplaytouch = false;
    }
  }
  // Cleared for slow touches too, so a later release cannot reuse this touch's result.
  IsSingleClickOnTable = false;
}

void Kelvra_CueController::TapAction() {
  if (LookAtTargets) LookAtTargets->SetPosition(transform().position());
  if (IsClickOnBalls) {
    // On these steps, and while rotation is locked, a tap on a ball is swallowed: no particle, no
    // sound, no turn.
    int step = ShotHooks::Step();
    if (step == ShotHooks::kLevel25 || step == ShotHooks::kLevel35 || step == ShotHooks::kBoosterTutorial ||
        ShotHooks::Ask(ShotHooks::IsRotationLock, false) || !nearest_possible_tapped_ball)
      return;
    Vector3 at = nearest_possible_tapped_ball->transform().position();
    if (_taponparticle) {
      _taponparticle->gameObject().SetActive(true);
      _taponparticle->transform().SetPosition({at.x, at.y, kLineZ - 0.01f});
      _taponparticle->SaveColor = nearest_possible_tapped_ball->tempColor;
      _taponparticle->OnTap();
      // With a particle present the cue aims at the particle's place, which has the ball's x and y
      // but the z given above.
      at = _taponparticle->transform().position();
    }
    if (!ShotHooks::IsPlaying("SFX_BallTap")) ShotHooks::Play("SFX_BallTap", 1);
    RotateCueOnDirection(at);
    return;
  }
  // On the cloth only a touch that did not move at all turns the cue.
  if ((lastReleaseScreen_ - touchDownScreen).sqrMagnitude() < 1e-10f) RotateCueOnDirection(start_input_position);
}

// Gives the sign by which DragRotation multiplies a mainly horizontal movement, so that the cue
// follows the finger around the ball.
float Kelvra_CueController::SwipeSign(Vector3 touchWorld) const {
  int swipe = None;
  if (ShotHooks::CurrentSwipe) {
    swipe = ShotHooks::CurrentSwipe();
  } else {
    Vector2 d = engine::Input::mousePosition() - touchDownScreen;
    if (d.magnitude() >= 5) {
      // On the unit vector, a part below 0.5 means within 30 degrees of the other axis, which
      // leaves the diagonals the 30 degrees between. A drag of (10, 40) has n.x of about 0.24 and
      // is Up; (30, 40) gives (0.6, 0.8) and is UpRight.
      Vector2 n = d.normalized();
      if (n.x > -0.5f && n.x < 0.5f)
        swipe = n.y > 0 ? Up : Down;
      else if (n.y > -0.5f && n.y < 0.5f)
        swipe = n.x < 0 ? Left : Right;
      else if (n.y > 0)
        swipe = n.x < 0 ? UpLeft : UpRight;
      else
        swipe = n.x < 0 ? DownLeft : DownRight;
    }
  }
  // Level with the ball or below it the sign is plus whatever the swipe, so the rules below apply
  // to touches above it.
  if (touchWorld.y <= transform().position().y) return 1;
  bool flip = swipe == Up;
  // A drag begun above the ball flips for sideways and upward diagonal swipes. One begun below
  // flips for an upward diagonal only when it leads back across the ball's side: UpLeft from the
  // right, UpRight from the left.
  if (is_upper_side)
    flip = flip || swipe == Left || swipe == Right || swipe == UpLeft || swipe == UpRight;
  else
    flip = flip || (swipe == UpLeft && is_right_side) || (swipe == UpRight && !is_right_side);
  return flip ? -1.0f : 1.0f;
}

// Turns the cue by the drag in three stages: the frame's movement becomes an angle, the angle
// joins pendingTurn_, and each step pays out part of it. The steps share dragBase_, dragTotal_ and
// pendingTurn_.
void Kelvra_CueController::DragRotation() {
  if (IsPointerOverUIObject()) return;
  auto* power = ShotPowerIndicator.get();
  bool powerHeld = power && power->isCueTouched();
  bool held = engine::Input::GetMouseButton();
  Vector2 pointer = engine::Input::mousePosition();
  bool allowed = !_iswhiteballmoving && !_isballmoving && _isservicestart && !_isspinsaw && !IsGameCompleted() &&
                 !ShotHooks::Ask(ShotHooks::IsStripDragged, false) &&
                 !ShotHooks::Ask(ShotHooks::IsRotationLock, false) && ShotHooks::Step() != ShotHooks::kBoosterTutorial;
  if (allowed) {
    Vector3 touch = TouchWorld(pointer);
    // The pointer's movement is a frame's: it is taken by the frame's first step only, and its turn
    // is eased in over the following steps, so a drag turns the cue alike at any frame rate.
    int64_t frame = engine::Time::frameCount();
    bool newFrame = dragFrame_ != frame;
    dragFrame_ = frame;
    if (held && newFrame) {
      // Called first so that NormalizeSpeed below belongs to this frame.
      MeasureDragSpeed();
      engine::Camera* cam = engine::Camera::main();
      float perPixel = kAxisPerPixel * (cam && cam->pixelWidth() > 0 ? kReferenceWidth / cam->pixelWidth() : 1.0f);
      Vector2 delta = engine::Input::mouseDelta();
      // Ten pixels on a 540-pixel-wide screen at a NormalizeSpeed of 0.5 give 10 * 0.1 * 0.5 * 3 =
      // 1.5, used below as degrees.
      InputX = delta.x * perPixel * NormalizeSpeed * 3;
      InputY = delta.y * perPixel * NormalizeSpeed * 3;
    }
    is_right_side = touch.x > transform().position().x;
    // Reset on each step, so further steps of the same frame ease the turn without adding the
    // movement again.
    _stickangle = 0;
    if (powerHeld || _isfirsttouch) {
      _isfirsttouch = false;
    } else if (!ismoving && newFrame) {
      // The larger movement decides. A vertical drag is negated left of the ball, because moving
      // up there turns the cue the opposite way from moving up on the right.
      if (std::fabs(InputX) > std::fabs(InputY))
        _stickangle = InputX * SwipeSign(touch);
      else
        _stickangle = touch.x < transform().position().x ? -InputY : InputY;
    }
    if (engine::Input::GetMouseButtonDown()) oldMousePosition = pointer;
    if (held && !ShotHooks::Ask(ShotHooks::IsStripDragged, false) && _CueHandle) {
      if ((pointer - oldMousePosition).sqrMagnitude() >= 1e-10f && !IsRotatorOn && !powerHeld) FadeInRotator();
      if (_stickangle != 0) {
        // A new base is taken only when nothing is left to pay out; during a running turn the base
        // stays and the total grows.
        if (pendingTurn_ == 0) {
          dragBase_ = _CueHandle->transform().rotation().eulerAngles().z;
          dragTotal_ = 0;
        }
        pendingTurn_ += _stickangle;
        dragTotal_ += _stickangle;
      }
    }
    if (_CueHandle && pendingTurn_ != 0) {
      // Eased towards the drag's total from where the drag began, never step on step, so the
      // settled angle does not depend on how the turn was split into frames.
      pendingTurn_ -= pendingTurn_ * std::min(1.0f, engine::Time::fixedDeltaTime() * 22.5f);
      // With a fixed step of 0.02 s, 45 percent is paid out per step: 10 degrees leave 5.5, then
      // 3.025. The remainder would never quite reach zero, so below a thousandth the turn is
      // settled at once.
      if (std::fabs(pendingTurn_) < 1e-3f) {
        FlushDragTurn();
      } else {
        engine::Transform& cue = _CueHandle->transform();
        Vector3 e = cue.rotation().eulerAngles();
        // With a base of 90, a total of 10 and 5.5 still pending the cue stands at 94.5.
        cue.SetRotation(Quaternion::Euler(e.x, e.y, dragBase_ + dragTotal_ - pendingTurn_));
      }
    }
    if (engine::Input::GetMouseButtonUp() && IsRotatorOn) FadeOutRotator();
    if (_CueHandle) {
      float z = _CueHandle->transform().rotation().eulerAngles().z;
      // The hook is never handed an angle of exactly zero.
      if (z == 0) z = 0.01f;
      ShotHooks::Call(ShotHooks::StripFollowCue, z, engine::Time::fixedDeltaTime());
    }
  }
  // A turn interrupted by a lock is dropped, not finished: the cue stays at the angle it had
  // reached.
  if (!allowed) pendingTurn_ = 0;
  if (_iscanshowcontroller) DrawTargetLines();
}

void Kelvra_CueController::FlushDragTurn() {
  if (_CueHandle && pendingTurn_ != 0) {
    // The drag settles on a hundredth of a degree: the same drag, split into frames differently,
    // gives the same aim.
    engine::Transform& cue = _CueHandle->transform();
    Vector3 e = cue.rotation().eulerAngles();
    // Uses the full total, so any part still pending is applied in one go. A base of 30.004 and a
    // total of 5.003 settle at 35.01.
    float z = std::round((dragBase_ + dragTotal_) * 100) / 100;
    cue.SetRotation(Quaternion::Euler(e.x, e.y, z));
  }
  pendingTurn_ = 0;
}

void Kelvra_CueController::FadeInRotator() {
  if (IsRotatorOn) return;
  // Set before the ring is checked, so the on and off state stays right without a sprite.
  IsRotatorOn = true;
  if (!CueRotator) return;
  // A fade still running is stopped first, or both would write the same alpha. The new one starts
  // from the alpha reached so far, so a quick reversal does not jump.
  engine::Tweens::Kill(CueRotator.get());
  engine::SpriteRenderer* ring = CueRotator.get();
  engine::Tweens::To<float>(
      ring, [ring] { return ring->color.a; }, [ring](float a) { ring->color.a = a; }, 0.35f, 0.2f);
}

void Kelvra_CueController::FadeOutRotator() {
  if (!IsRotatorOn) return;
  IsRotatorOn = false;
  if (!CueRotator) return;
  engine::Tweens::Kill(CueRotator.get());
  engine::SpriteRenderer* ring = CueRotator.get();
  engine::Tweens::To<float>(
      ring, [ring] { return ring->color.a; }, [ring](float a) { ring->color.a = a; }, 0.0f, 0.2f);
}
