/*
 * Provides small value types, passed and returned mostly by copy, plus scalar helpers in Mathf.
 * The vector functions build on one another: magnitude feeds normalized, Distance and MoveTowards,
 * while Dot feeds Angle, Project and Reflect. Helpers that divide by a vector's length test it
 * first, so a zero vector gives a defined result. Quaternions rotate correctly only at unit length
 * and compose right to left. Nothing here keeps shared state, so the order of calls does not
 * matter.
 */
#pragma once
// Vectors, quaternions, colours and scalar helpers. World units; angles in degrees unless named Rad.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Only a guard against division by zero or an empty tolerance, in Project and Approximately. It is
// far too small to absorb rounding error in ordinary comparisons.
constexpr float kEpsilon = 1.17549435e-38f;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, with no tolerance, so two results that differ only by rounding
  // are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero when the length is at most 1e-5.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can push the ratio for parallel vectors just past 1, where acos returns NaN; the
    // clamp keeps it in range.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
  static float SignedAngle(Vector2 a, Vector2 b) {
    // The sign comes from the 2D cross product, positive when b lies counterclockwise of a. From
    // (1,0) to (0,1) it is 1, giving +90; swapped, it is -1, giving -90. Exactly opposite vectors
    // have a cross product of 0 and give +180.
    float s = (a.x * b.y - a.y * b.x) < 0 ? -1.0f : 1.0f;
    return Angle(a, b) * s;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit because widening loses nothing; the conversion back to Vector2 is explicit because it
  // drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
  // Extrapolates when t lies outside [0, 1]: from 0 to 10, t = 1.5 gives 15. Lerp clamps t before
  // coming here.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    // Returning target itself avoids overshoot and lands on it exactly, so callers can test for
    // arrival with ==. With maxDelta 3, a point 10 away moves 3 and a point 2 away arrives. The
    // zero test also protects the division below when maxDelta is negative.
    if (m <= maxDelta || m == 0) return target;
    return cur + d / m * maxDelta;
  }
  static float Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
  // The n vector need not be unit length, since the result is divided by its squared length. For v
  // = (3,4,0) and n = (2,0,0), the dot product 6 over 4 gives 1.5, so the result is (3,0,0). A
  // zero n gives zero.
  static Vector3 Project(Vector3 v, Vector3 n) {
    float s = Dot(n, n);
    return s < kEpsilon ? Vector3{} : n * (Dot(v, n) / s);
  }
  // Needs a unit n, as nothing here divides by its length. With dir (1,-1,0) and n (0,1,0) the dot
  // product is -1, so 2n is added and the result is (1,1,0).
  static Vector3 Reflect(Vector3 dir, Vector3 n) { return dir - n * (2 * Dot(dir, n)); }
  // Shortens but never lengthens, given a non-negative max: (3,4,0) has length 5, so max 2 scales
  // it by 0.4 to (1.2,1.6,0).
  static Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion identity() { return {}; }

  // Hamilton product: a * b rotates by b first, then by a, so swapping the operands generally
  // changes the result.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Applies the rotation matrix expanded from the quaternion, which holds only at unit length. For
  // 90 degrees about z, z and w are about 0.7071, so zz and wz are both 1 and (1,0,0) becomes
  // (0,1,0).
  Vector3 operator*(Vector3 v) const {
    float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
  }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quaternion normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    return m < 1e-5f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
  }
  // This is the conjugate, equal to the inverse only for a unit quaternion; normalize first if the
  // length may have drifted.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  // Rotation by z, then x, then y (degrees), as an editor's Euler angles.
  static Quaternion Euler(float ex, float ey, float ez) {
    float hx = ex * kDeg2Rad * 0.5f, hy = ey * kDeg2Rad * 0.5f, hz = ez * kDeg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so this product order is what produces the z, x, y
    // sequence.
    return qy * qx * qz;
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // The axis may have any length above 1e-5, as it is normalized here. Half the angle is used
  // because a quaternion applies its angle twice when it rotates a vector.
  static Quaternion AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  // Angle in degrees between two rotations; 0 when they are (nearly) equal.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; otherwise equal
    // rotations could read as 360 degrees apart.
    float d = std::fabs(Dot(a, b));
    // Near 1 acos is too coarse in float. This cutoff makes differences below roughly 0.16 degrees
    // read as 0.
    if (d > 0.999999f) return 0;
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
  }
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Dividing by 255 rather than 256 makes the top byte value map to exactly 1.
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  // d is a distance in world units only while direction keeps unit length.
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the shared edge of two adjoining rectangles is
  // in both. A negative width or height contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

namespace Mathf {
// NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. The equality test
// avoids 0 / 0 and picks 0 for an empty range.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) * kRad2Deg; }
// Round half to even, as the game's numbers expect (2.5 -> 2, 3.5 -> 4).
inline float Round(float v) { return std::nearbyint(v); }
// Follows the current floating-point rounding mode, which is half to even by default. The rounded
// value must fit in an int, as the cast is undefined otherwise; the same holds for the next two
// helpers.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Floor rather than truncation makes negative input wrap upward: for -30 and 360 the floor is -1,
// giving 330. The clamp absorbs rounding at the ends. len must be positive.
inline float Repeat(float t, float len) { return Clamp(t - std::floor(t / len) * len, 0.0f, len); }
// Gives the shortest signed turn, in (-180, 180]. From 350 to 10, -340 wraps to 20; from 10 to
// 350, 340 becomes -20.
inline float DeltaAngle(float cur, float target) {
  float d = Repeat(target - cur, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand: around 1000 it is about 0.001. The kEpsilon floor
  // keeps it above zero, so that 0 and 0 pass the strict comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
}  // namespace Mathf

}  // namespace engine
