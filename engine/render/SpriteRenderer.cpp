#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TransformPoints.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view catalogueName) { sprite = RenderSystem::Get().sprites().Get(catalogueName); }

namespace {

// Local rectangle of the drawn quad (before the transform).
Rect LocalRect(const SpriteRenderer& r) {
  Vector2 size = r.drawMode == SpriteDrawMode::Sliced ? r.size : (r.sprite ? r.sprite->worldSize() : Vector2{1, 1});
  Vector2 pivot = r.sprite ? r.sprite->pivot : Vector2{0.5f, 0.5f};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The N x N grid of cut points as quads: arrays of exactly its size (they are filled on every draw).
template <size_t N>
void EmitGrid(DrawContext& ctx, const Transform& t, const std::array<float, 4>& xs, const std::array<float, 4>& ys,
              const std::array<float, 4>& us, const std::array<float, 4>& vs, TextureId tex, Color color) {
  std::array<Vertex, N * N> verts;
  std::array<int, (N - 1) * (N - 1) * 6> idx;
  size_t nv = 0, ni = 0;
  std::array<Vector3, N * N> world;
  for (size_t j = 0; j < N; ++j)
    for (size_t i = 0; i < N; ++i) world[j * N + i] = {xs[i], ys[j], 0};
  TransformPoints(t, world.data(), N * N);
  for (size_t j = 0; j < N; ++j)
    for (size_t i = 0; i < N; ++i, ++nv) verts[nv] = {ctx.ToPixels(world[nv]), color, {us[i], vs[j]}};
  for (size_t j = 0; j + 1 < N; ++j)
    for (size_t i = 0; i + 1 < N; ++i) {
      int a = static_cast<int>(j * N + i), b = a + 1, c = a + static_cast<int>(N), d = c + 1;
      for (int k : {a, b, d, a, d, c}) idx[ni++] = k;
    }
  ctx.renderer.DrawGeometry(tex, std::span<const Vertex>(verts.data(), nv), std::span<const int>(idx.data(), ni));
}

}  // namespace

Rect SpriteRenderer::WorldBounds() const {
  Rect l = LocalRect(*this);
  const Transform& t = transform();
  Vector3 c[4] = {t.TransformPoint({l.x, l.y, 0}), t.TransformPoint({l.xMax(), l.y, 0}),
                  t.TransformPoint({l.x, l.yMax(), 0}), t.TransformPoint({l.xMax(), l.yMax(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  const Transform& t = transform();
  Rect l = LocalRect(*this);
  Vector2 uv0 = sprite ? sprite->uvMin() : Vector2{0, 0};
  Vector2 uv1 = sprite ? sprite->uvMax() : Vector2{1, 1};
  TextureId tex = sprite ? sprite->texture : 0;

  // Column/row cut points in local units and in texture coordinates (v from the top): two of
  // each for a plain sprite, four for a sliced one. Fixed arrays: drawing allocates nothing.
  size_t n = 2;
  std::array<float, 4> xs{l.x, l.xMax()}, ys{l.y, l.yMax()};
  std::array<float, 4> us{uv0.x, uv1.x}, vs{uv1.y, uv0.y};
  if (drawMode == SpriteDrawMode::Sliced && sprite && !sprite->border.empty()) {
    const SpriteBorder& b = sprite->border;
    float ppu = sprite->pixelsPerUnit;
    // Borders shrink evenly when the size is smaller than both borders together.
    float sx = std::min(1.0f, (b.left + b.right) > 0 ? l.width * ppu / (b.left + b.right) : 1.0f);
    float sy = std::min(1.0f, (b.bottom + b.top) > 0 ? l.height * ppu / (b.bottom + b.top) : 1.0f);
    float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
    float w = sprite->rect.width, h = sprite->rect.height;
    n = 4;
    xs = {l.x, l.x + b.left / ppu * sx, l.xMax() - b.right / ppu * sx, l.xMax()};
    ys = {l.y, l.y + b.bottom / ppu * sy, l.yMax() - b.top / ppu * sy, l.yMax()};
    us = {uv0.x, uv0.x + du * b.left / w, uv1.x - du * b.right / w, uv1.x};
    vs = {uv1.y, uv1.y - dv * b.bottom / h, uv0.y + dv * b.top / h, uv0.y};
  }
  if (flipX)
    for (size_t i = 0; i < n; ++i) us[i] = uv0.x + uv1.x - us[i];
  if (flipY)
    for (size_t i = 0; i < n; ++i) vs[i] = uv0.y + uv1.y - vs[i];

  if (n == 2)
    EmitGrid<2>(ctx, t, xs, ys, us, vs, tex, color);
  else
    EmitGrid<4>(ctx, t, xs, ys, us, vs, tex, color);
}

}  // namespace engine
