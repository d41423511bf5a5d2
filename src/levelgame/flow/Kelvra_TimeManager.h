#pragma once
// The level scene's time and physics settings: applied at its first frame and when extra shots
// resume a level; a won level freezes every ball; time is restored after an advert.
#include "engine/core/Core.h"
#include "src/levelgame/flow/Kelvra_StaticData.h"

class Kelvra_TimeManager : public engine::Component {
 public:
  static Kelvra_TimeManager* Instance() { return instance_.get(); }

  float TimeScale = Kelvra_StaticData::TimeScale;
  float TimeDeltaTime = Kelvra_StaticData::TimeDeltaTime;  // fixed physics step, seconds of game time
  engine::Vector3 Gravity = Kelvra_StaticData::Gravity;

  // Time scale, fixed step, gravity and the solver settings of the level.
  void TimeSettings();
  // The won state: every spawned ball kinematic, gravity (0, -9.8, 0).
  void UpdatePhysicsSettings();
  // After an advert closed: time scale and fixed step again.
  void OnAdClose();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<Kelvra_TimeManager> instance_;
};
