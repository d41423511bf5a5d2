/*
 * Puts the table's physics and clock settings in force while the component lives. Awake saves the
 * old values and applies the physics, Start changes the clock, and OnDestroy puts things back.
 */
#include "src/poolgame/Pool_ProjectManager.h"

#include "engine/physics/Physics.h"
#include "src/poolgame/Pool_StaticData.h"

using SD = Pool_StaticData;

void Pool_ProjectManager::ApplyPhysics() {
  engine::PhysicsSettings& s = engine::Physics::settings();
  s.gravity = {0, 0, 9.81f};
  s.bounceThreshold = 0;
  s.defaultSleepThreshold = 0.000001f;
  s.contactOffset = 0.0001f;
  s.solverIterations = 50;
  s.velocityIterations = 1;
  // Balls out of play meet only each other and the ball return.
  for (int layer = 0; layer < 32; ++layer)
    engine::Physics::IgnoreLayerCollision(SD::kPottedLayer, layer, layer != SD::kPottedLayer);
  // The balls' height is frozen, so the cloth under them never pushes: their contacts would only cost.
  for (int layer : {SD::kCueBallLayer, SD::kObjectBallLayer, SD::kAssistLayer})
    engine::Physics::IgnoreLayerCollision(SD::kClothLayer, layer, true);
}

void Pool_ProjectManager::Awake() {
  // The copy must come before ApplyPhysics, which overwrites the same settings object.
  saved_ = engine::Physics::settings();
  savedScale_ = engine::Time::timeScale();
  savedStep_ = engine::Time::fixedDeltaTime();
  saved = true;
  ApplyPhysics();
}

void Pool_ProjectManager::Start() {
  // At scale 2, a 0.01 s step falls due every 0.005 s of real time, about 200 steps a second.
  engine::Time::SetTimeScale(kTimeScale);
  engine::Time::SetFixedDeltaTime(kFixedStep);
}

void Pool_ProjectManager::OnDestroy() {
  // Without Awake the saved fields hold only their defaults, which must not replace the live
  // settings.
  if (!saved) return;
  engine::Physics::settings() = saved_;
  for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(SD::kPottedLayer, layer, false);
  for (int layer : {SD::kCueBallLayer, SD::kObjectBallLayer, SD::kAssistLayer})
    engine::Physics::IgnoreLayerCollision(SD::kClothLayer, layer, false);
  engine::Time::SetTimeScale(savedScale_);
  engine::Time::SetFixedDeltaTime(savedStep_);
}
