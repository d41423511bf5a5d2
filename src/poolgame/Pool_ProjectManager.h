#pragma once
// The pool scene's time and physics settings: time scale 2, a fixed step of 0.01 s of game time,
// the solver and contact settings of the table. The settings in force before the scene are put
// back when it goes.
#include "engine/core/Core.h"
#include "engine/physics/PhysicsSettings.h"

class Pool_ProjectManager : public engine::Component {
 public:
  static constexpr float kTimeScale = 2;
  static constexpr float kFixedStep = 0.01f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Applies the scene's physics settings (also used by tools that build the table alone).
  static void ApplyPhysics();

 private:
  engine::PhysicsSettings saved_{};
  float savedScale_ = 1, savedStep_ = 0.02f;
  bool saved = false;
};
