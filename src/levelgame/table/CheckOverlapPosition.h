#pragma once
// The placement probe for the cue ball: a sphere that is switched on only while it tests a spot.
// A spot is free when the only collider the sphere touches is the cloth ("tablesurface"). The
// probe never counts itself.
#include "engine/core/Core.h"

namespace engine {
class SphereCollider;
}

class CheckOverlapPosition : public engine::Component {
 public:
  engine::Ref<engine::SphereCollider> sphere;
  engine::Ref<engine::Transform> temptransform;
  int layermarks = -1;

  // Moves the probe to p and switches its sphere on.
  void setposition(engine::Vector3 new_position);
  // True when the spot is blocked. Switches the sphere off again.
  bool CheckPosition();

  void Awake() override;
};
