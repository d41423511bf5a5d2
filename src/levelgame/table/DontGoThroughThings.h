#pragma once
// Tunnelling guard of a ball: every physics step, when the ball travelled farther than its radius
// since the last step, a ray along that movement finds any thin collider it passed and the ball
// is put back just short of it.
#include "engine/core/Core.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class Kelvra_PositionHandle;

class DontGoThroughThings : public engine::Component {
 public:
  static constexpr float skinWidth = 0.1f;

  int layerMask = 1 << 31;
  float partialExtent = 0;
  float sqrMinimumExtent = 0;
  engine::Vector3 previousPosition;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Collider> m_collider;
  engine::Ref<Kelvra_PositionHandle> ballHandle;

  // The extents come from the ball's nominal radius (world units), never from the collider's
  // bounds, which are empty while the ball is scaled to zero.
  void SetNominalRadius(float radius);

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool Guarding() const;
};
