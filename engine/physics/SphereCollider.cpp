/*
 * Turns a sphere's local radius and center into world space on demand and answers bounds and
 * closest-point queries from the result; setters call ShapeChanged() only when the value passed
 * differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

void SphereCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

Vector3 SphereCollider::worldCenter() const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  return pos + rot * Vector3::Scale(center_, scale);
}

float SphereCollider::worldRadius() const {
  Vector3 s = transform().lossyScale();
  // Radius 0.5 under scale (1, -3, 2) gives 1.5; fabs keeps a mirrored axis from shrinking it.
  return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  float r = worldRadius();
  return {worldCenter(), {r, r, r}};
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
  Vector3 c = worldCenter();
  float r = worldRadius();
  Vector3 d = p - c;
  float len2 = d.sqrMagnitude();
  // Also catches p at the centre, so the division below has a nonzero length.
  if (len2 <= r * r) return p;
  return c + d * (r / std::sqrt(len2));
}

}  // namespace engine
