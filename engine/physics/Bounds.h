/*
 * Stores a box as centre and half-extents and derives its corners on demand, so code that works on
 * corners has to convert back through FromMinMax.
 */
#pragma once
// Axis-aligned box in world units: centre and half-extents.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  // Points exactly on a face count as inside.
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // Growing a box that spans 0 to 2 on x by a point at x = 4 gives corners 0 and 4, hence centre 2
  // and half-extent 2.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
};

}  // namespace engine
