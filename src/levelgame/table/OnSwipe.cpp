/*
 * Tracks the pointer while it is held and keeps the drag's direction, which Start publishes as an
 * int through ShotHooks::CurrentSwipe. Rotate is independent of this.
 */
#include "src/levelgame/table/OnSwipe.h"

#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"

using engine::Vector2;

Swipe OnSwipe::Classify(Vector2 swipe, float minLength, Swipe previous) {
  if (swipe.magnitude() < minLength) return Swipe::None;
  // On the unit vector, a component below 0.5 means within 30 degrees of the other axis; the rest
  // is diagonal. A drag of (30, 40) becomes (0.6, 0.8), hence UpRight.
  Vector2 n = swipe.normalized();
  if (n.x > -0.5f && n.x < 0.5f && n.y > 0) return Swipe::Up;
  if (n.x > -0.5f && n.x < 0.5f && n.y < 0) return Swipe::Down;
  if (n.x < 0 && n.y > -0.5f && n.y < 0.5f) return Swipe::Left;
  if (n.x > 0 && n.y > -0.5f && n.y < 0.5f) return Swipe::Right;
  if (n.y > 0) return n.x < 0 ? Swipe::UpLeft : Swipe::UpRight;
  if (n.y < 0) return n.x < 0 ? Swipe::DownLeft : Swipe::DownRight;
  return previous;
}

void OnSwipe::Awake() { instance_ = this; }

void OnSwipe::Start() {
  // The instance is looked up on each call, so the hook yields None after destruction.
  ShotHooks::CurrentSwipe = [] {
    auto* s = Instance();
    return static_cast<int>(s ? s->CurrentSwipe() : Swipe::None);
  };
}

void OnSwipe::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void OnSwipe::Update() {
  auto* cue = Kelvra_CueController::Instance();
  // The last direction stays readable while the ball moves.
  if (cue && cue->_isballmoving) return;
  if (engine::Input::GetMouseButtonDown()) _firstClickPos = engine::Input::mousePosition();
  if (engine::Input::GetMouseButton()) {
    _secondClickPos = engine::Input::mousePosition();
    _currentSwipe = _secondClickPos - _firstClickPos;
    SwipeDirection = Classify(_currentSwipe, MinSwipeLength, SwipeDirection);
  }
}

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += kDegreesPerSecond * engine::Time::deltaTime();
  transform().SetEulerAngles(angle);
}
