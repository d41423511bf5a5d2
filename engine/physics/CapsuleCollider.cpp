/*
 * Treats a capsule as a segment with a radius around it. WorldSegment and worldRadius turn the
 * local sizes into world values, and bounds and ClosestPoint are built on those two alone, so a
 * change to the scaling rules belongs there.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector3 Axis(int direction) {
  return direction == CapsuleCollider::kX ? Vector3{1, 0, 0} : direction == CapsuleCollider::kZ ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
}
float AxisValue(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
}  // namespace

void CapsuleCollider::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  if (h == height_) return;
  height_ = std::max(0.0f, h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamping comes before the comparison, so 7 counts as 2 and is no change when the axis is
  // already z.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

float CapsuleCollider::worldRadius() const {
  Vector3 s = transform().lossyScale();
  // The two axes across the capsule are found by wrapping: for direction 1 they are 2 and 0. The
  // larger scale wins, which keeps the cross-section round.
  return radius_ * std::max(std::fabs(AxisValue(s, (direction_ + 1) % 3)), std::fabs(AxisValue(s, (direction_ + 2) % 3)));
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b) const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  Vector3 c = pos + rot * Vector3::Scale(center_, scale);
  float r = worldRadius();
  // Height includes the caps, so the radius comes off each end: height 2 and radius 0.5 at scale 1
  // leave 0.5 either side of the centre. A radius larger than half the height gives 0, and the
  // capsule becomes a sphere.
  float half = std::max(0.0f, height_ * std::fabs(AxisValue(scale, direction_)) * 0.5f - r);
  Vector3 axis = rot * Axis(direction_);
  a = c - axis * half;
  b = c + axis * half;
}

Bounds CapsuleCollider::bounds() const {
  Vector3 a, b;
  WorldSegment(a, b);
  float r = worldRadius();
  Vector3 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
  Vector3 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
  return Bounds::FromMinMax(lo, hi);
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 p) const {
  Vector3 a, b;
  WorldSegment(a, b);
  float r = worldRadius();
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // A segment of zero length would divide by zero, so t stays 0.
  float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vector3 q = a + ab * t;
  Vector3 d = p - q;
  float d2 = d.sqrMagnitude();
  if (d2 <= r * r) return p;
  // d2 is above r * r here, so the root is never zero.
  return q + d * (r / std::sqrt(d2));
}

}  // namespace engine
