#pragma once
// An RGBA buffer with anti-aliased vector shapes (coverage from signed distances), for generated art.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Straight-alpha RGBA, row-major from the top.
  const std::vector<uint8_t>& rgba() const;

  Color Get(int x, int y) const;
  void Set(int x, int y, Color c);
  // Paints c over the pixel with coverage a (0..1).
  void Blend(int x, int y, Color c, float coverage);
  void Fill(Color c);

  // Shapes, in pixel coordinates with y down; distances are in pixels.
  // A shape by its signed distance (negative inside), painted with a colour function of the pixel centre.
  void FillSdf(const std::function<float(Vector2)>& sdf, const std::function<Color(Vector2)>& color);
  void FillSdf(const std::function<float(Vector2)>& sdf, Color c);
  void Circle(Vector2 c, float r, Color col);
  void Ring(Vector2 c, float r, float thickness, Color col);
  void RoundedRect(Rect r, float radius, Color col);
  void Polygon(const std::vector<Vector2>& pts, Color col);
  void Segment(Vector2 a, Vector2 b, float thickness, Color col);  // round caps
  // Paints another RGBA image over this one at (x, y).
  void Stamp(const std::vector<uint8_t>& rgba, int w, int h, int x, int y);

  // Signed distances.
  static float SdCircle(Vector2 p, Vector2 c, float r);
  static float SdRoundedRect(Vector2 p, Rect r, float radius);
  static float SdSegment(Vector2 p, Vector2 a, Vector2 b, float halfThickness);
  static float SdPolygon(Vector2 p, const std::vector<Vector2>& pts);
  // Star with n points, outer and inner radius, first point straight up.
  static std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int n = 5);

 private:
  int width_, height_;
  std::vector<Color> px_;
  mutable std::vector<uint8_t> bytes_;
};

}  // namespace engine
