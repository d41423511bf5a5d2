/*
 * Stores timed positions in LateUpdate and draws them as a strip whose width and colour follow
 * each point's age.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  // Points are appended in time order, so trimming from the front stops at the first one young
  // enough. It runs before the emitting check, so a stopped trail still fades out.
  double now = Time::time();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  if (!emitting) return;
  Vector3 p = transform().position();
  if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::Draw(DrawContext& ctx) {
  if (points_.empty() || time <= 0) return;
  double now = Time::time();
  std::vector<Vector3> pts;
  std::vector<float> widths, us;
  std::vector<Color> colors;
  auto add = [&](Vector3 p, double at) {
    // With time 0.5, a point 0.25 s old has age 0.5 and, by default, width 0.1.
    float age = Mathf::Clamp01(static_cast<float>((now - at) / time));
    pts.push_back(p);
    widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, age));
    colors.push_back(Color::Lerp(startColor, endColor, age));
    us.push_back(1 - age);
  };
  for (const Point& p : points_) add(p.position, p.time);
  if (emitting) add(transform().position(), now);
  if (pts.size() < 2) return;
  DrawStrip(ctx, texture ? texture->texture : 0, pts, widths, colors, us, 0, vertices_, indices_);
}

}  // namespace engine
