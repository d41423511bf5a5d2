#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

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
  const Transform& t = transform();
  Vector3 w[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}),
                  t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.y, 0})};
  // Texture v runs down; the rectangle's y runs up.
  Vector2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
  painter.Quad(texture, w, uv, c);
}

Vector2 UiPainter::ToPixels(Vector3 world) const {
  Vector2 s = canvas.WorldToScreen(world);
  return {s.x, static_cast<float>(renderer.height()) - s.y};
}

float UiPainter::PixelScale(const Transform& t) const {
  Vector2 a = ToPixels(t.TransformPoint({0, 0, 0}));
  Vector2 b = ToPixels(t.TransformPoint({1, 0, 0}));
  return (b - a).magnitude();
}

void UiPainter::Quad(TextureId texture, const Vector3 (&world)[4], const Vector2 (&uv)[4], Color color) const {
  Vertex v[4];
  Color c = Tint(color);
  for (int i = 0; i < 4; ++i) v[i] = {ToPixels(world[i]), c, uv[i]};
  static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawGeometry(texture, v, kIdx);
}

}  // namespace engine
