#pragma once
// Box of size (local units, full edge lengths) around center, scaled per axis by the lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}

  Vector3 size() const { return size_; }
  void SetSize(Vector3 s);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

  // Half edge lengths in world units, along the box's own axes.
  Vector3 worldHalfExtents() const;

  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;

 protected:
  Vector3 shapeCenter() const override { return center_; }

 private:
  Vector3 size_{1, 1, 1};
  Vector3 center_;
};

}  // namespace engine
