#include "src/levelgame/flow/Kelvra_TimeManager.h"

#include <string>

#include "engine/physics/Physics.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"

void Kelvra_TimeManager::Awake() {
  instance_ = this;
  // Also here, so that bodies created with the scene already get the level's defaults.
  TimeSettings();
}

void Kelvra_TimeManager::OnDestroy() {
  if (instance_.get() != this) return;
  instance_.reset();
  // The level's fast time ends with the level: the scenes after it run at normal speed.
  engine::Time::SetTimeScale(1);
}

void Kelvra_TimeManager::Start() { TimeSettings(); }

void Kelvra_TimeManager::TimeSettings() {
  engine::Time::SetTimeScale(TimeScale);
  engine::Time::SetFixedDeltaTime(TimeDeltaTime);
  engine::Physics::SetGravity(Gravity);
  LogData::Log("GRAVITY UDPATED. 1");
  engine::Physics::SetBounceThreshold(0.1f);
  engine::Physics::SetSleepThreshold(0);  // bodies never fall asleep on their own
  engine::Physics::SetDefaultMaxDepenetrationVelocity(100);
  engine::Physics::SetDefaultContactOffset(0.00001f);
  engine::Physics::SetDefaultSolverIterations(50);
  engine::Physics::SetDefaultSolverVelocityIterations(10);
  LogData::Log("Time Setting To " + std::to_string(TimeScale));
}

void Kelvra_TimeManager::UpdatePhysicsSettings() {
  if (auto* playing = Kelvra_PlayingHandler::Instance()) playing->SetKinematic(true);
  engine::Physics::SetGravity({0, -9.8f, 0});
}

void Kelvra_TimeManager::OnAdClose() {
  engine::Time::SetTimeScale(TimeScale);
  engine::Time::SetFixedDeltaTime(TimeDeltaTime);
}
