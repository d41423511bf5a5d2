/*
 * Holds its own copy of a triangle mesh and answers bounds and nearest-point queries by brute
 * force. Both queries transform vertices to world space on every call, so their cost grows with
 * the mesh.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include <limits>

namespace engine {

namespace {

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  // The three corner regions and three edge regions are ruled out one by one; each later test
  // relies on the earlier returns.
  if (d1 <= 0 && d2 <= 0) return a;
  Vector3 bp = p - b;
  float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 is 4 and d3 is -12, so the factor is 4
  // / 16 and the result (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vector3 cp = p - c;
  float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Only points that project inside the triangle get here; the weights are barycentric.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const int> indices) {
  // The spans must not view this collider's own vectors, which assign overwrites. Indices are not
  // checked until ClosestPoint uses them.
  vertices_.assign(vertices.begin(), vertices.end());
  indices_.assign(indices.begin(), indices.end());
  ShapeChanged();
}

Bounds MeshCollider::bounds() const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  if (vertices_.empty()) return {pos, {}};
  // Starting from the first vertex keeps the transform's position out of the box unless the mesh
  // reaches it.
  Bounds b{pos + rot * Vector3::Scale(vertices_[0], scale), {}};
  for (const Vector3& v : vertices_) b.Encapsulate(pos + rot * Vector3::Scale(v, scale));
  return b;
}

Vector3 MeshCollider::ClosestPoint(Vector3 p) const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldFrame(pos, rot, scale);
  // Stays the answer when no triangle is usable.
  Vector3 best = pos;
  float bestD = std::numeric_limits<float>::max();
  auto world = [&](int i) { return pos + rot * Vector3::Scale(vertices_[static_cast<size_t>(i)], scale); };
  // Leftover indices are ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    int i0 = indices_[t], i1 = indices_[t + 1], i2 = indices_[t + 2];
    int n = static_cast<int>(vertices_.size());
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
    Vector3 q = ClosestOnTriangle(p, world(i0), world(i1), world(i2));
    float d = (q - p).sqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

}  // namespace engine
