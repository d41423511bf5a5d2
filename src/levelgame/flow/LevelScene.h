#pragma once
// The "game" scene: camera, the level's handlers, the placement probe, the cue ball, the table
// templates and the object-ball template; the level handler lays the level out from there.
#include "engine/core/Core.h"

struct LevelScene {
  static constexpr const char* kSceneName = "game";
  static constexpr float kCameraSize = 5.6f;   // half the view height: the whole table with a margin
  static constexpr float kProbeScale = 0.44f;  // the placement probe: radius 0.22

  // Builds the scene's objects (the scene manager's build function).
  static void Build();
  // An object ball as the level set-up expects it: body, sphere, renderer, behaviour, shadow, guard.
  static engine::GameObject* MakeObjectBall(engine::Transform* parent);
};
