#pragma once
// The "PvsP" scene: the pool table in landscape across the portrait window, the cue ball with
// its controller and cues, the rack, the match's components and its interface.
#include "engine/core/Core.h"

struct PoolScene {
  static constexpr const char* kSceneName = "PvsP";
  static constexpr float kCameraSize = 10.9f;  // half the view height: the table's width fills the screen

  static void Build();
  // An object ball as the rack expects it, at the origin (tag and number are set by the rack).
  static engine::GameObject* MakeObjectBall();
};
