/*
 * Turns a mask's sprite size and pivot, or a centred 1x1 square without a sprite, into a world
 * rectangle.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

Rect SpriteMask::WorldBounds() const {
  Vector2 size = sprite ? sprite->worldSize() : Vector2{1, 1};
  Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
  const Transform& t = transform();
  Vector3 a = t.TransformPoint({-pivot.x * size.x, -pivot.y * size.y, 0});
  Vector3 b = t.TransformPoint({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0});
  // A negative scale swaps the corners; min and max keep the size non-negative.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

}  // namespace engine
