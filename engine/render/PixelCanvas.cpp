/*
 * Paints anti-aliased shapes into a buffer of float colours with straight alpha. The shape methods
 * wrap a signed distance in a function for FillSdf, which samples it at pixel centres, turns it
 * into coverage and hands covered pixels to Blend. Stamp skips the distances and blends image
 * pixels directly. The byte form is produced on request by rgba().
 */
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelCanvas::PixelCanvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::clear()) {}

// Converts the whole canvas on each call into a shared buffer, so the returned reference shows new
// contents after the next call.
const std::vector<uint8_t>& PixelCanvas::rgba() const {
  bytes_.resize(px_.size() * 4);
  // Clamping comes first because blended colours may lie outside 0..1; 0.5 becomes 128.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (size_t i = 0; i < px_.size(); ++i) {
    bytes_[i * 4 + 0] = b(px_[i].r);
    bytes_[i * 4 + 1] = b(px_[i].g);
    bytes_[i * 4 + 2] = b(px_[i].b);
    bytes_[i * 4 + 3] = b(px_[i].a);
  }
  return bytes_;
}

Color PixelCanvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void PixelCanvas::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void PixelCanvas::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Color& d = px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  // Source-over for straight alpha: colours are weighted by their alpha and divided by the result.
  // Alpha 0.5 over 0.5 gives 0.75, with weights 0.5 for the new colour and 0.25 for the old.
  float outA = a + d.a * (1 - a);
  if (outA <= 0) {
    d = Color::clear();
    return;
  }
  d = {(c.r * a + d.r * d.a * (1 - a)) / outA, (c.g * a + d.g * d.a * (1 - a)) / outA,
       (c.b * a + d.b * d.a * (1 - a)) / outA, outA};
}

void PixelCanvas::Fill(Color c) { std::fill(px_.begin(), px_.end(), c); }

void PixelCanvas::FillSdf(const std::function<float(Vector2)>& sdf, const std::function<Color(Vector2)>& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 p{x + 0.5f, y + 0.5f};
      // The edge is one pixel wide: distance -0.5 gives full coverage, 0 gives half and 0.5 gives
      // none.
      float cov = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, color(p), cov);
    }
}

void PixelCanvas::FillSdf(const std::function<float(Vector2)>& sdf, Color c) {
  FillSdf(sdf, [c](Vector2) { return c; });
}

void PixelCanvas::Circle(Vector2 c, float r, Color col) {
  FillSdf([=](Vector2 p) { return SdCircle(p, c, r); }, col);
}

void PixelCanvas::Ring(Vector2 c, float r, float thickness, Color col) {
  // The band lies inside r: radius 10 and thickness 4 paint from 6 to 10.
  FillSdf([=](Vector2 p) { return std::fabs(SdCircle(p, c, r - thickness / 2)) - thickness / 2; }, col);
}

void PixelCanvas::RoundedRect(Rect r, float radius, Color col) {
  FillSdf([=](Vector2 p) { return SdRoundedRect(p, r, radius); }, col);
}

void PixelCanvas::Polygon(const std::vector<Vector2>& pts, Color col) {
  FillSdf([&pts](Vector2 p) { return SdPolygon(p, pts); }, col);
}

void PixelCanvas::Segment(Vector2 a, Vector2 b, float thickness, Color col) {
  FillSdf([=](Vector2 p) { return SdSegment(p, a, b, thickness / 2); }, col);
}

void PixelCanvas::Stamp(const std::vector<uint8_t>& rgba, int w, int h, int x0, int y0) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      // A buffer shorter than w * h pixels ends the stamp at its first incomplete pixel.
      if (i + 3 >= rgba.size()) return;
      // The colour is made opaque because the source alpha is passed as coverage; using it in both
      // places would apply it twice.
      Color c = Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], 255);
      Blend(x0 + x, y0 + y, c, rgba[i + 3] / 255.0f);
    }
}

float PixelCanvas::SdCircle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

float PixelCanvas::SdRoundedRect(Vector2 p, Rect r, float radius) {
  // The radius is limited to half the shorter side: a 20 by 10 rectangle with radius 8 uses 5,
  // leaving an inner box of half size (5, 0) that is grown again by the radius.
  radius = std::min({radius, r.width / 2, r.height / 2});
  Vector2 c = r.center();
  Vector2 half{r.width / 2 - radius, r.height / 2 - radius};
  Vector2 d{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
  Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float PixelCanvas::SdSegment(Vector2 p, Vector2 a, Vector2 b, float halfThickness) {
  Vector2 pa = p - a, ba = b - a;
  float len2 = ba.sqrMagnitude();
  // Clamping to the ends gives the round caps, and a segment of zero length becomes a disc.
  float h = len2 > 0 ? std::clamp(Vector2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * h).magnitude() - halfThickness;
}

float PixelCanvas::SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
  // Too few points give a huge distance, so nothing is painted.
  if (v.size() < 3) return 1e9f;
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    float len2 = e.sqrMagnitude();
    float h = len2 > 0 ? std::clamp(Vector2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    Vector2 b = w - e * h;
    d = std::min(d, Vector2::Dot(b, b));
    // An edge that crosses the horizontal line through p on one side of it flips the sign. An odd
    // number of flips means inside, whichever way the points wind.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<Vector2> PixelCanvas::StarPoints(Vector2 c, float outer, float inner, int n) {
  std::vector<Vector2> pts;
  for (int i = 0; i < n * 2; ++i) {
    // Angles start straight up, as y points down, and advance by half a point: with n = 5 that is
    // 36 degrees, alternating outer and inner.
    float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(n);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

}  // namespace engine
