#pragma once
// What a graphic draws with: the renderer, the mapping from its canvas to renderer pixels, the
// inherited alpha and the font. Built by the interface system for each graphic it draws.
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CameraMapping.h"

namespace engine {

class Canvas;
class Font;

struct UiPainter {
  UiPainter(Renderer& r, const Canvas& root, Font* f, float a);
  // With the root canvas's mapping already found (MappingOf).
  UiPainter(Renderer& r, const Canvas& root, Font* f, float a, const std::optional<CameraMapping>& map)
      : renderer(r), canvas(root), font(f), alpha(a), map_(map), height_(static_cast<float>(r.height())) {}
  // A root canvas's screen mapping: empty for an overlay canvas (its world units are screen pixels).
  static std::optional<CameraMapping> MappingOf(const Canvas& root);

  Renderer& renderer;
  const Canvas& canvas;  // the root canvas
  Font* font = nullptr;
  float alpha = 1;  // canvas-group alpha to multiply into vertex colours

  // World point (on the canvas tree) to renderer pixels: origin top-left, y down.
  Vector2 ToPixels(Vector3 world) const;
  // Screen pixels per local unit of the transform along x (for text sizes).
  float PixelScale(const class Transform& t) const;

  // Draws a quad: corners bottom-left, top-left, top-right, bottom-right; uv per corner (origin top-left).
  void Quad(TextureId texture, const Vector3 (&world)[4], const Vector2 (&uv)[4], Color color) const;
  void Mesh(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) const {
    if (!vertices.empty()) renderer.DrawGeometry(texture, vertices, indices);
  }
  Color Tint(Color c) const { return {c.r, c.g, c.b, c.a * alpha}; }

 private:
  // Found once: nothing a graphic draws moves the camera or resizes the screen.
  std::optional<CameraMapping> map_;
  float height_;
};

}  // namespace engine
