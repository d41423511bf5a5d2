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
  Vector3 n[(BallRenderer::kRings + 1) * (BallRenderer::kSegments + 1)];
  UnitSphere() {
    int k = 0;
    for (int i = 0; i <= BallRenderer::kRings; ++i) {
      float theta = kPi * static_cast<float>(i) / BallRenderer::kRings;
      for (int j = 0; j <= BallRenderer::kSegments; ++j) {
        float u = static_cast<float>(j) / BallRenderer::kSegments;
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
  float r = radius * (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f;
  if (r <= 0) return;
  Vector3 center = t.position();
  Quaternion rot = t.rotation();
  Vector3 view = ctx.camera.transform().forward().normalized();
  const Vector3 light = Vector3{-0.45f, 0.55f, -0.7f}.normalized();
  // Without pixels only the outline and the number of faces count: no shading, no face order, and
  // the points come from the ball's pixel axes rather than one projection each.
  const bool pixels = ctx.renderer.hasPixels();

  Vector2 uv0 = mainTexture ? mainTexture->uvMin() : Vector2{0, 0};
  Vector2 uv1 = mainTexture ? mainTexture->uvMax() : Vector2{1, 1};
  constexpr int cols = kSegments + 1;
  constexpr size_t count = static_cast<size_t>((kRings + 1) * cols);
  const UnitSphere& grid = Grid();
  vertices_.resize(count);
  facing_.resize(count);
  if (!pixels) {
    // The projection is affine: each grid point maps through three pixel axes of the turned ball.
    const Vector2 p0 = ctx.ToPixels(center);
    const Vector3 axes[3] = {rot * Vector3{1, 0, 0}, rot * Vector3{0, 1, 0}, rot * Vector3{0, 0, 1}};
    Vector2 px[3];
    float toward[3];
    for (int a = 0; a < 3; ++a) {
      px[a] = ctx.ToPixels(center + axes[a] * r) - p0;
      toward[a] = Vector3::Dot(axes[a], view);
    }
    for (size_t q = 0; q < count; ++q) {
      const Vector3 n = grid.n[q];
      vertices_[q].position = p0 + px[0] * n.x + px[1] * n.y + px[2] * n.z;
      facing_[q] = toward[0] * n.x + toward[1] * n.y + toward[2] * n.z;
    }
  }
  size_t k = 0;
  for (int i = 0; pixels && i <= kRings; ++i) {
    float v = static_cast<float>(i) / kRings;
    for (int j = 0; j <= kSegments; ++j, ++k) {
      Vector3 n = rot * grid.n[k];
      facing_[k] = Vector3::Dot(n, view);
      Vertex& out = vertices_[k];
      out.position = ctx.ToPixels(center + n * r);
      float u = static_cast<float>(j) / kSegments;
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
      if (nearest < 0) faces_.push_back({depth, a});
    }
  if (pixels)
    std::stable_sort(faces_.begin(), faces_.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
  indices_.clear();
  for (const Face& f : faces_) {
    int a = f.a, b = a + 1, c = a + cols, d = c + 1;
    indices_.insert(indices_.end(), {a, b, d, a, d, c});
  }
  ctx.renderer.DrawGeometry(mainTexture ? mainTexture->texture : 0, vertices_, indices_);
}

}  // namespace engine
