#pragma once
// Draws a sprite at its transform: tint, flips, simple or 9-sliced to a size.
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

enum class SpriteDrawMode : uint8_t { Simple, Sliced };

class SpriteRenderer : public WorldRenderer {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vector2 size{1, 1};  // world units, Sliced mode

  // Looks the sprite up in the catalogue (nullptr and a log line once when missing).
  void SetSprite(std::string_view catalogueName);
  // World-space bounds of the drawn quad (axis-aligned).
  Rect WorldBounds() const;
  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
