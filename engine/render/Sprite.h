#pragma once
// A rectangle of a texture with a pivot, a 9-slice border and a world scale.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// 9-slice border in pixels of the sprite rectangle.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
  std::string name;
  TextureId texture = 0;
  Rect rect;                 // pixels inside the texture, origin top-left
  Vector2 textureSize;       // the whole texture, pixels
  SpriteBorder border;
  Vector2 pivot{0.5f, 0.5f}; // 0..1 of the rectangle, origin bottom-left
  float pixelsPerUnit = 100;

  // Size in pixels (rect size).
  Vector2 size() const { return {rect.width, rect.height}; }
  // Size in world units.
  Vector2 worldSize() const { return size() / pixelsPerUnit; }
  // Texture coordinates (0..1, origin top-left) of the rectangle's corners.
  Vector2 uvMin() const {
    return {textureSize.x > 0 ? rect.x / textureSize.x : 0, textureSize.y > 0 ? rect.y / textureSize.y : 0};
  }
  Vector2 uvMax() const {
    return {textureSize.x > 0 ? rect.xMax() / textureSize.x : 1, textureSize.y > 0 ? rect.yMax() / textureSize.y : 1};
  }
};

}  // namespace engine
