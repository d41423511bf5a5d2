#pragma once
// A cloud drifting along its local x between two thresholds, turning at each.
#include "engine/core/Core.h"

namespace Tobrel::Scripts::Map {

class CloudAnimation : public engine::Component {
 public:
  float speed = 2;  // local units per second (real time)
  float leftThreshold = -5;
  float rightThreshold = 5;
  bool moveRight = true;

  // One step of dt seconds.
  void Step(float dt);
  void Update() override;
};

}  // namespace Tobrel::Scripts::Map
