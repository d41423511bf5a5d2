#pragma once
// One pot reward particle: it swells where the ball dropped, then curves to the score bar and
// bursts there with a chime. Back in the coin handler's pool once it has arrived.
#include "engine/core/Core.h"

namespace engine {
class ParticleSystem;
}

class Kelvra_Coin : public engine::Component {
 public:
  engine::Ref<engine::Transform> temptransform;
  engine::Vector3 TargetPos;
  engine::Ref<engine::ParticleSystem> BlastEffects;
  bool IsComboHandle = false;  // not read
  int counts = 0;              // not read
  bool arrived = false;        // has reached its target since its last flight began

  void StartFlight();
  void Start() override;

 private:
  void Arrive();
  bool started_ = false;
};
