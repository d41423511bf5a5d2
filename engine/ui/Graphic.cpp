/*
 * Carries interface rectangles between local, world and pixel space. A Graphic tests a screen
 * point by taking it back into its own rectangle, and draws by passing world corners to a
 * UiPainter, which turns them into tinted vertices for the renderer.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TransformPoints.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return AsRect(transform()); }

Canvas* Graphic::canvas() const { return FindCanvasOf(transform()); }

bool Graphic::ContainsScreenPoint(Vector2 screen) const {
  RectTransform* rt = rectTransform();
  Canvas* c = canvas();
  if (!rt || !c) return false;
  Vector3 local = rt->InverseTransformPoint(c->ScreenToWorld(screen));
  return rt->rect().Contains({local.x, local.y});
}

void Graphic::DrawRect(const UiPainter& painter, Rect r, int texture, Vector2 uvMin, Vector2 uvMax, Color c) const {
  // The order is bottom left, top left, top right, bottom right; the uv array below and the
  // indices in Quad depend on it.
  Vector3 w[4] = {{r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}};
  TransformPoints(transform(), w, 4);
  // Texture v runs down; the rectangle's y runs up.
  Vector2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  painter.Quad(texture, w, uv, c);
}

UiPainter::UiPainter(Renderer& r, const Canvas& root, Font* f, float a) : UiPainter(r, root, f, a, MappingOf(root)) {}

// Empty when the root has no event camera; ToPixels then takes world x and y as screen
// coordinates.
std::optional<CameraMapping> UiPainter::MappingOf(const Canvas& root) {
  if (const Camera* cam = root.eventCamera()) return CameraMapping(*cam, UiSystem::Get().screenSize());
  return std::nullopt;
}

// Canvas::WorldToScreen with the mapping found once.
Vector2 UiPainter::ToPixels(Vector3 world) const {
  Vector2 s = map_ ? map_->WorldToScreen(world) : Vector2{world.x, world.y};
  // Flips y: with a height of 600, a screen y of 100 becomes 500.
  return {s.x, height_ - s.y};
}

// Measures one local unit along x only, so a different y scale does not show.
float UiPainter::PixelScale(const Transform& t) const {
  Vector3 p[2] = {{0, 0, 0}, {1, 0, 0}};
  TransformPoints(t, p, 2);
  return (ToPixels(p[1]) - ToPixels(p[0])).magnitude();
}

void UiPainter::Quad(TextureId texture, const Vector3 (&world)[4], const Vector2 (&uv)[4], Color color) const {
  Vertex v[4];
  Color c = Tint(color);
  for (int i = 0; i < 4; ++i) v[i] = {ToPixels(world[i]), c, uv[i]};
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawGeometry(texture, v, kIdx);
}

}  // namespace engine
