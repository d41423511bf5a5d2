#pragma once
// Base of components drawn in the world pass, sorted by sorting layer and order in layer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct DrawContext;

enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

class WorldRenderer : public Component {
 public:
  WorldRenderer();
  ~WorldRenderer() override;

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Clipped to the sprite masks whose range holds this renderer (inside only; outside draws unclipped).
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Drawn when enabled, active in the hierarchy and visible.
  bool isVisible() const;
  // Sort key within a layer beyond sortingOrder: creation order keeps ties stable.
  virtual void Draw(DrawContext& ctx) = 0;
  // Masks are not drawn themselves.
  virtual bool isMask() const { return false; }
};

}  // namespace engine
