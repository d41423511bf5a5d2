/*
 * Converts quaternions to Euler angles, blends between them and builds them from directions.
 * RotateTowards relies on Slerp, which falls back to Lerp for close rotations. Both blends clamp t
 * to 0..1 and take the shorter arc.
 */
#include "engine/core/Math.h"

namespace engine {

namespace {
// Maps -30 to 330. The last check catches a tiny negative whose sum with 360 rounds to exactly
// 360.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): q = qy * qx * qz.
  float sinX = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Near a pitch of 90 degrees up or down, y and z turn about the same axis, so z is set to 0 and
  // y takes the whole turn.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1 - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    ey = std::atan2(2.0f * (x * z + w * y), 1 - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1 - 2.0f * (x * x + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; flipping b on a negative dot avoids the long way round.
  float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
  Quaternion r{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
               a.w + (b.w * s - a.w) * t};
  return r.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = Dot(a, b);
  Quaternion bb = b;
  if (d < 0) { d = -d; bb = {-b.x, -b.y, -b.z, -b.w}; }
  // Close rotations make sin(th) nearly zero, and the weights below divide by it.
  if (d > 0.9995f) return Lerp(a, bb, t);
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb, a.w * wa + bb.w * wb}
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below. With 90 degrees to go and maxDeg 30, t is 1/3; the cap at 1
  // prevents overshoot.
  if (angle == 0) return to;
  return Slerp(from, to, std::min(1.0f, maxDeg / angle));
}

Quaternion Quaternion::LookRotation(Vector3 f, Vector3 up) {
  f = f.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by a root taken from a large component, keeping s away from zero. No
  // rotation has trace 3, so s is 4 and w is 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite vectors have no unique axis and their cross product vanishes, so a perpendicular to a
  // is chosen, using up when a lies along right.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // This is the half-angle quaternion before scaling: at 90 degrees the vector part has length 1
  // and w is 1, which normalize to about 0.707 each.
  return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

}  // namespace engine
