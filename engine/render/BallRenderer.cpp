/*
 * Draws a ball as a textured sphere made of triangles. A grid of unit normals, built once and
 * shared by the balls, is turned by the transform, scaled to the ball's radius and projected to
 * pixels; the faces that can be seen then go to the renderer as one indexed batch. A renderer that
 * keeps no pixels gets a single quad over the outline instead. The vertex, facing, face and index
 * vectors are members so that their storage is reused; a full draw refills them in that order,
 * each step reading the one before.
 */
#include "engine/render/BallRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void BallRenderer::SetTexture(std::string_view property, const Sprite* sprite) {
  if (property == "_MainTex") mainTexture = sprite;
}

const Sprite* BallRenderer::GetTexture(std::string_view property) const {
  return property == "_MainTex" ? mainTexture : nullptr;
}

void BallRenderer::SetColor(std::string_view property, Color c) {
  if (property == "_Color" || property == "_TintColor") color = c;
}

Color BallRenderer::GetColor(std::string_view property) const {
  return property == "_Color" || property == "_TintColor" ? color : Color::white();
}

namespace {

// The sphere's grid in the ball's own frame, ring by ring.
struct UnitSphere {
  // Row i, column j sits at i * (kSegments + 1) + j, the order Draw relies on. The extra column
  // repeats the first one's place, so that the seam can carry both u = 0 and u = 1.
  Vector3 n[(BallRenderer::kRings + 1) * (BallRenderer::kSegments + 1)];
  UnitSphere() {
    int k = 0;
    for (int i = 0; i <= BallRenderer::kRings; ++i) {
      float theta = kPi * static_cast<float>(i) / BallRenderer::kRings;
      for (int j = 0; j <= BallRenderer::kSegments; ++j) {
        float u = static_cast<float>(j) / BallRenderer::kSegments;
        // The angle runs from -pi to pi. At u = 0.5 and the middle ring the normal is (0, 0, -1),
        // facing a camera that looks along +z; at u = 0.75 it is (1, 0, 0).
        float a = 2 * kPi * (u - 0.5f);
        n[k++] = {std::sin(theta) * std::sin(a), std::cos(theta), -std::sin(theta) * std::cos(a)};
      }
    }
  }
};

const UnitSphere& Grid() {
  static const UnitSphere grid;
  return grid;
}

}  // namespace

void BallRenderer::Draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  const Transform& t = transform();
  Vector3 scale = t.lossyScale();
  // The ball stays round under uneven scale: x and y are averaged and z is ignored. A scale of (2,
  // 1, 5) with radius 0.5 gives 0.75. The absolute values keep a mirrored object from getting a
  // negative radius.
  float r = radius * (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;
  if (r <= 0) return;
  Vector3 center = t.position();
  Vector2 uv0 = mainTexture ? mainTexture->uvMin() : Vector2{0, 0};
  Vector2 uv1 = mainTexture ? mainTexture->uvMax() : Vector2{1, 1};
  const TextureId texture = mainTexture ? mainTexture->texture : 0;
  if (!ctx.renderer.hasPixels()) {
    // Nothing is rasterised: one quad over the outline stands for the ball. The projection is
    // affine, so the outline's half extent on each screen axis is the length of that row of the
    // projected world axes, whatever the ball's rotation.
    const Vector2 p0 = ctx.ToPixels(center);
    float hx = 0, hy = 0;
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
      const Vector2 a = ctx.ToPixels(center + axis * r) - p0;
      hx += a.x * a.x;
      hy += a.y * a.y;
    }
    hx = std::sqrt(hx);
    hy = std::sqrt(hy);
    const Vertex quad[4] = {{{p0.x - hx, p0.y - hy}, color, uv0},
                            {{p0.x + hx, p0.y - hy}, color, {uv1.x, uv0.y}},
                            {{p0.x + hx, p0.y + hy}, color, uv1},
                            {{p0.x - hx, p0.y + hy}, color, {uv0.x, uv1.y}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawGeometry(texture, quad, kQuad);
    return;
  }
  Quaternion rot = t.rotation();
  Vector3 view = ctx.camera.transform().forward().normalized();
  // Points from the ball toward the light, in world space. It is compared with rotated normals, so
  // the bright side stays put while the texture turns.
  const Vector3 light = Vector3{-0.45f, 0.55f, -0.7f}.normalized();

  constexpr int cols = kSegments + 1;
  constexpr size_t count = static_cast<size_t>((kRings + 1) * cols);
  const UnitSphere& grid = Grid();
  vertices_.resize(count);
  facing_.resize(count);
  size_t k = 0;
  for (int i = 0; i <= kRings; ++i) {
    float v = static_cast<float>(i) / kRings;
    for (int j = 0; j <= kSegments; ++j, ++k) {
      Vector3 n = rot * grid.n[k];
      // Negative means the normal points toward the camera, because view points away from it.
      facing_[k] = Vector3::Dot(n, view);
      Vertex& out = vertices_[k];
      out.position = ctx.ToPixels(center + n * r);
      float u = static_cast<float>(j) / kSegments;
      // Brightness runs from 0.62 on the side away from the light to 1 where the normal meets it
      // head on.
      float lit = shading ? 0.62f + 0.38f * std::max(0.0f, Vector3::Dot(n, light)) : 1.0f;
      out.color = {color.r * lit, color.g * lit, color.b * lit, color.a};
      out.uv = {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v};
    }
  }
  // Faces that can show (any corner toward the camera), drawn back to front.
  faces_.clear();
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      int a = i * cols + j;
      int corners[4] = {a, a + 1, a + cols, a + cols + 1};
      float depth = 0, nearest = 1;
      for (int c : corners) {
        float d = facing_[static_cast<size_t>(c)];
        depth += d;
        nearest = std::min(nearest, d);
      }
      // One corner facing the camera is enough, so faces that straddle the outline are kept and
      // the rim has no gaps. The depth is the sum of four corners, not their mean, which sorts the
      // same.
      if (nearest < 0) faces_.push_back({depth, a});
    }
  std::stable_sort(faces_.begin(), faces_.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
  indices_.clear();
  for (const Face& f : faces_) {
    int a = f.a, b = a + 1, c = a + cols, d = c + 1;
    // Two triangles share the diagonal a-d. With 25 columns, face 0 gives 0, 1, 26 and 0, 26, 25.
    indices_.insert(indices_.end(), {a, b, d, a, d, c});
  }
  ctx.renderer.DrawGeometry(texture, vertices_, indices_);
}

}  // namespace engine
