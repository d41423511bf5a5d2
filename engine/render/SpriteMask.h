#pragma once
// A rectangular mask: renderers with VisibleInsideMask whose sort key lies in the mask's range
// (back exclusive, front inclusive; every renderer without a custom range) are clipped to it.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteMask : public WorldRenderer {
 public:
  const Sprite* sprite = nullptr;  // its size (times the scale) is the mask; without one, 1x1 units
  bool isCustomRangeActive = false;
  std::string frontSortingLayerName = "Default";
  int frontSortingOrder = 0;
  std::string backSortingLayerName = "Default";
  int backSortingOrder = 0;

  Rect WorldBounds() const;
  bool isMask() const override { return true; }
  void Draw(DrawContext&) override {}
};

}  // namespace engine
