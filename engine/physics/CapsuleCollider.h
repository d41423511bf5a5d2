#pragma once
// Capsule along one local axis: height is the full length including both caps.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  enum Direction { kX = 0, kY = 1, kZ = 2 };

  CapsuleCollider() : Collider(ColliderShape::Capsule) {}

  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0 x, 1 y, 2 z
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

  // World radius and the world end points of the inner segment.
  float worldRadius() const;
  void WorldSegment(Vector3& a, Vector3& b) const;

  Bounds bounds() const override;
  Vector3 ClosestPoint(Vector3 p) const override;

 protected:
  Vector3 shapeCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = kY;
  Vector3 center_;
};

}  // namespace engine
