#pragma once
// Drawing backend: the SDL renderer (window or off-screen software) and the null renderer.
// Coordinates: pixels, origin top-left, y down. Colours are straight alpha.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using TextureId = int;  // 0 is "no texture" (solid colour)

struct Vertex {
  Vector2 position;  // pixels
  Color color;
  Vector2 uv;        // 0..1
};

struct TextureInfo {
  int width = 0;
  int height = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int width() const = 0;   // output size in pixels
  virtual int height() const = 0;
  // rgba: width*height pixels, row-major from the top, bytes R,G,B,A.
  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  // Replaces every texel of a texture (rgba as above, at the texture's own size); false when there
  // is no such texture or nothing is kept.
  virtual bool UpdateTexture(TextureId, const uint8_t*) { return false; }
  // For a texture whose pixels are still being made: `fill` runs once on the calling (main) thread
  // just before the texture is first drawn, and fills it with UpdateTexture (it makes or destroys no texture). Dropped with the
  // texture. Renderers that draw nothing run it at once.
  virtual void SetTextureFill(TextureId, std::function<void()> fill) {
    if (fill) fill();
  }
  virtual void DestroyTexture(TextureId id) = 0;
  virtual TextureInfo GetTextureInfo(TextureId id) const = 0;
  virtual void Clear(Color c) = 0;
  virtual void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
  // Clip to a pixel rectangle; nullptr clears the clip.
  virtual void SetClip(const Rect* r) = 0;
  virtual void Present() = 0;
  // The last presented frame (or the current target) as RGBA; false when nothing can be read.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Counters for tests of the null renderer.
  virtual int drawCallsThisFrame() const = 0;
  // False for the null renderer (no pixels are kept; text and sprites need not be rasterised).
  virtual bool hasPixels() const { return true; }
};

}  // namespace engine
