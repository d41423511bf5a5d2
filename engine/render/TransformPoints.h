#pragma once
// Several local points of one transform to world space in one walk up the parents. Each point
// gets the arithmetic of Transform::TransformPoint (same operations, same order), so the results
// are the same; only the walk and the rotation's coefficients are shared. A level without rotation
// skips the rotation, whose products are then exact (1 * v and 0 * v): at most the sign of a zero
// coordinate can differ, which no later sum with a non-zero offset keeps.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

inline void TransformPoints(const Transform& t, Vector3* points, size_t count) {
  for (const Transform* p = &t; p; p = p->parent()) {
    const Quaternion q = p->localRotation();
    const Vector3 s = p->localScale(), o = p->localPosition();
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1) {
      for (size_t i = 0; i < count; ++i) points[i] = Vector3::Scale(s, points[i]) + o;
      continue;
    }
    // Quaternion::operator*(Vector3)'s coefficients.
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    const float m00 = 1 - (yy + zz), m01 = xy - wz, m02 = xz + wy;
    const float m10 = xy + wz, m11 = 1 - (xx + zz), m12 = yz - wx;
    const float m20 = xz - wy, m21 = yz + wx, m22 = 1 - (xx + yy);
    for (size_t i = 0; i < count; ++i) {
      const Vector3 v = Vector3::Scale(s, points[i]);
      const Vector3 r{m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                      m20 * v.x + m21 * v.y + m22 * v.z};
      points[i] = r + o;
    }
  }
}

}  // namespace engine
