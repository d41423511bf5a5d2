#pragma once
// Sphere of radius × the largest absolute lossy scale, around center (local units).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}

  float radius() const { return radius_; }
  void SetRadius(float r);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

  // World centre and radius.
  Vector3 worldCenter() const;
  float worldRadius() const;

  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;

 protected:
  Vector3 shapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  Vector3 center_;
};

}  // namespace engine
