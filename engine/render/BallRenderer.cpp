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

  Vector2 uv0 = mainTexture ? mainTexture->uvMin() : Vector2{0, 0};
  Vector2 uv1 = mainTexture ? mainTexture->uvMax() : Vector2{1, 1};
  constexpr int cols = kSegments + 1;
  vertices_.clear();
  std::vector<Vector3> normals;
  normals.reserve(static_cast<size_t>((kRings + 1) * cols));
  for (int i = 0; i <= kRings; ++i) {
    float theta = kPi * static_cast<float>(i) / kRings;
    float v = static_cast<float>(i) / kRings;
    for (int j = 0; j <= kSegments; ++j) {
      float u = static_cast<float>(j) / kSegments;
      float a = 2 * kPi * (u - 0.5f);
      Vector3 n = rot * Vector3{std::sin(theta) * std::sin(a), std::cos(theta), -std::sin(theta) * std::cos(a)};
      normals.push_back(n);
      float lit = shading ? 0.62f + 0.38f * std::max(0.0f, Vector3::Dot(n, light)) : 1.0f;
      Color c{color.r * lit, color.g * lit, color.b * lit, color.a};
      vertices_.push_back({ctx.ToPixels(center + n * r), c, {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v}});
    }
  }
  // Faces that can show (any corner toward the camera), drawn back to front.
  struct Face {
    float depth;
    int a;
  };
  std::vector<Face> faces;
  for (int i = 0; i < kRings; ++i)
    for (int j = 0; j < kSegments; ++j) {
      int a = i * cols + j;
      int corners[4] = {a, a + 1, a + cols, a + cols + 1};
      float depth = 0, nearest = 1;
      for (int k : corners) {
        float d = Vector3::Dot(normals[static_cast<size_t>(k)], view);
        depth += d;
        nearest = std::min(nearest, d);
      }
      if (nearest < 0) faces.push_back({depth, a});
    }
  std::stable_sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
  indices_.clear();
  for (const Face& f : faces) {
    int a = f.a, b = a + 1, c = a + cols, d = c + 1;
    indices_.insert(indices_.end(), {a, b, d, a, d, c});
  }
  ctx.renderer.DrawGeometry(mainTexture ? mainTexture->texture : 0, vertices_, indices_);
}

}  // namespace engine
