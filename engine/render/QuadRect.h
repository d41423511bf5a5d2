#pragma once
// Recognises two triangles that make one screen-aligned rectangle with a straight texture mapping
// and one colour, so a software backend can copy or fill it instead of rasterising triangles.
#include <cmath>
#include <optional>
#include <span>

#include "engine/render/Renderer.h"

namespace engine {

struct QuadRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x0 < x1, y0 < y1
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates at (x0, y0) and (x1, y1)
  Color color;
};

// The rectangle drawn by the triangles (i[0], i[1], i[2]) and (i[3], i[4], i[5]) of `vertices`, or
// nothing when they are not an axis-aligned rectangle split along a diagonal, the texture is not
// mapped along the axes, or the corners differ in colour. Out-of-range indices give nothing.
std::optional<QuadRect> AsQuadRect(std::span<const Vertex> vertices, std::span<const int> i);

// Pixels a rectangle edge covers: those whose centre lies inside [a, b) (the rasteriser's rule).
inline int FirstPixel(float a) { return static_cast<int>(std::ceil(a - 0.5f)); }

}  // namespace engine
