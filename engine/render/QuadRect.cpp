/*
 * Decides in stages whether six indices draw a plain rectangle, giving up at the first failed
 * check. The index pattern is tested first, then the bounds are taken from the four corners, then
 * position, colour and texture coordinates are matched against them, and last the shared edge is
 * checked.
 */
#include "engine/render/QuadRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEps = 1e-3f;  // pixels and texture coordinates

bool Near(float a, float b) { return std::fabs(a - b) <= kEps; }

}  // namespace

std::optional<QuadRect> AsQuadRect(std::span<const Vertex> vertices, std::span<const int> i) {
  if (i.size() != 6) return std::nullopt;
  // Checked up front because the code below indexes vertices without further tests.
  for (int k : i)
    if (k < 0 || static_cast<size_t>(k) >= vertices.size()) return std::nullopt;
  // The four corners, each once; the two triangles share two of them.
  int corner[4];
  int count = 0, shared = 0;
  int sharedPair[2] = {-1, -1};
  // For 0, 1, 2, 0, 2, 3 the corners are 0, 1, 2, 3 and the shared pair is 0 and 2.
  for (int k = 0; k < 6; ++k) {
    int idx = i[static_cast<size_t>(k)];
    bool seen = false;
    for (int c = 0; c < count; ++c) seen = seen || corner[c] == idx;
    if (!seen) {
      if (count == 4) return std::nullopt;
      corner[count++] = idx;
    } else if (k >= 3) {
      if (shared == 2) return std::nullopt;
      sharedPair[shared++] = idx;
    }
  }
  if (count != 4 || shared != 2) return std::nullopt;

  const Vertex& first = vertices[static_cast<size_t>(corner[0])];
  float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
  for (int c = 1; c < 4; ++c) {
    const Vertex& v = vertices[static_cast<size_t>(corner[c])];
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  if (x1 - x0 <= kEps || y1 - y0 <= kEps) return std::nullopt;

  QuadRect out{x0, y0, x1, y1};
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  bool usedCorner[4] = {false, false, false, false};
  for (int c = 0; c < 4; ++c) {
    const Vertex& v = vertices[static_cast<size_t>(corner[c])];
    const bool left = Near(v.position.x, x0), right = Near(v.position.x, x1);
    const bool top = Near(v.position.y, y0), bottom = Near(v.position.y, y1);
    // Equal flags mean the vertex is near neither side or near both.
    if (left == right || top == bottom) return std::nullopt;  // not on a corner
    // Slots are 0 top left, 1 top right, 2 bottom left and 3 bottom right; a slot used twice means
    // two vertices on one corner.
    const int slot = (left ? 0 : 1) + (top ? 0 : 2);
    if (usedCorner[slot]) return std::nullopt;
    usedCorner[slot] = true;
    if (!(v.color == first.color)) return std::nullopt;
    // u depends on x only and v on y only.
    float& u = left ? out.u0 : out.u1;
    bool& haveU = left ? haveU0 : haveU1;
    // The first vertex on a side sets the coordinate and the second must agree. Mirrored mappings
    // pass, so u0 may be greater than u1.
    if (haveU && !Near(u, v.uv.x)) return std::nullopt;
    u = v.uv.x, haveU = true;
    float& t = top ? out.v0 : out.v1;
    bool& haveV = top ? haveV0 : haveV1;
    if (haveV && !Near(t, v.uv.y)) return std::nullopt;
    t = v.uv.y, haveV = true;
  }
  // The shared edge is a diagonal, so the triangles cover the rectangle once.
  const Vertex& a = vertices[static_cast<size_t>(sharedPair[0])];
  const Vertex& b = vertices[static_cast<size_t>(sharedPair[1])];
  // A shared pair in line with an axis is a side of the rectangle, not its diagonal.
  if (Near(a.position.x, b.position.x) || Near(a.position.y, b.position.y)) return std::nullopt;
  out.color = first.color;
  return out;
}

}  // namespace engine
