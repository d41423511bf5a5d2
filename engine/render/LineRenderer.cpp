/*
 * Turns a polyline into a textured strip of quads. Draw brings the points to world space and
 * derives a width, a colour and a texture coordinate for each from its distance along the line;
 * DrawStrip then projects them, offsets both edges along a normal and submits the triangles. The
 * caller lends the vertex and index vectors, which are cleared on entry, so their storage can be
 * reused between draws.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// A negative count empties the line. Shrinking drops points from the end, and growing keeps those
// already set.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer: SetPosition index " + std::to_string(index) + " out of range on " + gameObject().name());
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions_.size() < 2) return;
  std::vector<Vector3> pts;
  pts.reserve(positions_.size());
  for (const Vector3& p : positions_) pts.push_back(useWorldSpace ? p : transform().TransformPoint(p));
  std::vector<float> dist(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) dist[i] = dist[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
  float total = dist.back();
  std::vector<float> widths, us;
  std::vector<Color> colors;
  for (size_t i = 0; i < pts.size(); ++i) {
    // When all points coincide there is no length to divide by, so the blend goes by index
    // instead. At least two points are present here, so the divisor is not zero.
    float t = total > 0 ? dist[i] / total : static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, t));
    colors.push_back(Color::Lerp(startColor, endColor, t));
    float u = textureMode == LineTextureMode::Tile ? (tileLength > 0 ? dist[i] / tileLength : 0) : t;
    us.push_back(u + textureOffset.x);
  }
  DrawStrip(ctx, texture ? texture->texture : 0, pts, widths, colors, us, textureOffset.y, vertices_, indices_);
}

void DrawStrip(DrawContext& ctx, TextureId texture, const std::vector<Vector3>& points, const std::vector<float>& widths,
               const std::vector<Color>& colors, const std::vector<float>& us, float vOffset,
               std::vector<Vertex>& vertices, std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  const size_t n = points.size();
  if (n < 2) return;
  std::vector<Vector2> px(n), normal(n);
  for (size_t i = 0; i < n; ++i) px[i] = ctx.ToPixels(points[i]);
  for (size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, so neighbouring segments share one
    // normal at a joint and their edges meet. The end points use their single segment.
    Vector2 a = px[i > 0 ? i - 1 : i], b = px[i + 1 < n ? i + 1 : i];
    Vector2 d = (b - a).normalized();
    if (d.sqrMagnitude() == 0 && i > 0) {
      // With no direction to take, the previous normal is kept so that the strip doesn't pinch to
      // nothing here.
      normal[i] = normal[i - 1];
      continue;
    }
    normal[i] = {-d.y, d.x};
  }
  // Texture coordinates across the strip; v wraps into 0..1.
  float v0 = vOffset - std::floor(vOffset), v1 = v0 + 1;
  // Adds the two edge vertices at fraction f of segment i and returns the index of the first; the
  // second follows it directly.
  auto emit = [&](size_t i, float f, float u) {
    Vector2 p = px[i] + (px[i + 1] - px[i]) * f;
    Vector2 nrm = (normal[i] * (1 - f) + normal[i + 1] * f).normalized();
    float half = Mathf::LerpUnclamped(widths[i], widths[i + 1], f) * ctx.pixelsPerUnit * 0.5f;
    Color c = Color::Lerp(colors[i], colors[i + 1], f);
    int base = static_cast<int>(vertices.size());
    vertices.push_back({p + nrm * half, c, {u, v0}});
    vertices.push_back({p - nrm * half, c, {u, v1}});
    return base;
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    float ua = us[i], ub = us[i + 1];
    // Equal ends would divide by zero below. The limit bounds the number of pieces, and the
    // negated comparison also sends a NaN span this way.
    if (texture == 0 || ua == ub || !(std::fabs(ub - ua) < 512)) {
      int a = emit(i, 0, 0), b = emit(i, 1, 1);
      indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
      continue;
    }
    // Split the segment where u crosses a whole number so each piece samples the texture in 0..1.
    float lo = std::min(ua, ub), hi = std::max(ua, ub);
    // For u from 0.5 to 2.25 the pieces are 0.5..1, 0..1 and 0..0.25, with k as 0, 1 and 2. When u
    // falls along the segment, the pieces are made from its far end back, as the fractions are
    // taken from ua.
    float k = std::floor(lo);
    float start = lo;
    while (start < hi) {
      float end = std::min(hi, k + 1);
      int a = emit(i, (start - ua) / (ub - ua), start - k), b = emit(i, (end - ua) / (ub - ua), end - k);
      indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
      start = end;
      k += 1;
    }
  }
  ctx.renderer.DrawGeometry(texture, vertices, indices);
}

}  // namespace engine
