#pragma once
// Classifies the current drag (from the touch-down to the finger) into one of eight directions;
// the cue's drag rotation reads it for its sign rule.
#include "engine/core/Core.h"

enum class Swipe : int { None = 0, Up = 1, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

class OnSwipe : public engine::Component {
 public:
  static OnSwipe* Instance() { return instance_.get(); }

  float MinSwipeLength = 5;  // pixels
  engine::Vector2 _firstClickPos, _secondClickPos, _currentSwipe;
  Swipe SwipeDirection = Swipe::None;
  float ReturnForce = 10, MaxWidth = 10, MaxHeight = 10;  // not read

  Swipe CurrentSwipe() const { return SwipeDirection; }
  // The direction of a swipe of `swipe` pixels; `previous` stays where the rules give none.
  static Swipe Classify(engine::Vector2 swipe, float minLength, Swipe previous);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static inline engine::Ref<OnSwipe> instance_;
};

// A decoration that spins about its vertical axis at 100 degrees per second.
class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100;
  engine::Vector3 angle;
  void Start() override;
  void Update() override;
};
