/*
 * Places a box in the world from its transform and answers bounds and nearest-point queries from
 * that placement. Nothing is cached: both queries read the transform again on each call, so they
 * follow a moved object at once. The setters only store the new value and report the change
 * through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void BoxCollider::SetSize(Vector3 s) {
  if (s == size_) return;
  size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  ShapeChanged();
}

void BoxCollider::SetCenter(Vector3 c) {
  if (c == center_) return;
  center_ = c;
  ShapeChanged();
}

Vector3 BoxCollider::worldHalfExtents() const {
  Vector3 s = transform().lossyScale();
  return {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
}

Bounds BoxCollider::bounds() const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  Vector3 c = pos + rot * Vector3::Scale(center_, scale);
  Vector3 h = worldHalfExtents();
  Vector3 ax = rot * Vector3{h.x, 0, 0}, ay = rot * Vector3{0, h.y, 0}, az = rot * Vector3{0, 0, h.z};
  // Summing absolute values per world axis gives the tightest aligned box. Half-extents (2, 1, 1)
  // turned 90 degrees about z give (1, 2, 1).
  Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {c, e};
}

Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  Vector3 c = pos + rot * Vector3::Scale(center_, scale);
  Vector3 h = worldHalfExtents();
  Vector3 local = rot.Inverse() * (p - c);
  // Returning p itself spares an inside point the rounding of the trip through local space.
  if (std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z) return p;
  Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
  return c + rot * clamped;
}

}  // namespace engine
