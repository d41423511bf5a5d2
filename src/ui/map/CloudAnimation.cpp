/*
 * Drifts the object in unscaled time, so it keeps moving while the time scale is 0.
 */
#include "src/ui/map/CloudAnimation.h"

namespace Tobrel::Scripts::Map {

void CloudAnimation::Update() { Step(engine::Time::unscaledDeltaTime()); }

void CloudAnimation::Step(float dt) {
  engine::Vector3 p = transform().localPosition();
  p.x += (moveRight ? speed : -speed) * dt;
  if (moveRight && p.x > rightThreshold) {
    // Clamping drops the overshoot: with a threshold of 5, an x of 5.3 becomes 5 before the way
    // back starts.
    p.x = rightThreshold;
    moveRight = false;
  } else if (!moveRight && p.x < leftThreshold) {
    p.x = leftThreshold;
    moveRight = true;
  }
  transform().SetLocalPosition(p);
}

}  // namespace Tobrel::Scripts::Map
