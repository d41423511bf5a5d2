#pragma once
// The built-in art: each sprite's size, slicing and a painter for its pixels.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "engine/render/Sprite.h"

namespace engine {

class Font;

struct SpriteArt {
  std::string name;
  int width;
  int height;
  SpriteBorder border;
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
  std::function<void(PixelCanvas&)> paint;
};

// Every built-in sprite. `font` draws the ball numbers (none: balls without numbers).
std::vector<SpriteArt> BuiltinSpriteArt(Font* font);
// Colour of ball n (1..15; 0 is the white cue ball).
Color BallColor(int number);

}  // namespace engine
