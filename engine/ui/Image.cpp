/*
 * Draws a sprite, or a plain coloured quad when there is none, into the element's rectangle. Draw
 * picks a path by type: one quad, a grid of up to nine cells with borders, or a partly filled
 * shape. Radial fills build a fan of points in the unit square, which is then mapped both onto the
 * rectangle and onto the sprite's texture area. spriteScale converts sprite sizes to layout units
 * for the preferred size, the native size and the sliced borders.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/TransformPoints.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {

constexpr float kReferencePixelsPerUnit = 100;

// Where a ray from c along angle deg leaves the unit square.
Vector2 Boundary(Vector2 c, float deg) {
  // The nearest side the ray faces decides its length: from (0.5, 0.5) at 0 degrees, t is 0.5 and
  // the exit is (1, 0.5).
  float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
  // Rounding can leave a tiny value where the cosine should be zero. From corner (0, 0) at 90
  // degrees a tiny negative dx would give t = 0 and end the ray at its start.
  if (std::fabs(dx) < 1e-6f) dx = 0;
  if (std::fabs(dy) < 1e-6f) dy = 0;
  float t = 1e9f;
  if (dx > 0) t = std::min(t, (1 - c.x) / dx);
  if (dx < 0) t = std::min(t, -c.x / dx);
  if (dy > 0) t = std::min(t, (1 - c.y) / dy);
  if (dy < 0) t = std::min(t, -c.y / dy);
  if (t > 1e8f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

float Wrap360(float a) {
  // fmod keeps the sign of its argument, so -90 stays -90 and is then lifted to 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

constexpr size_t kMaxFan = 7;

// The fan of RadialFillPolygon into a fixed array (at most the centre, the start, four corners and the end).
size_t RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount, Vector2 (&out)[kMaxFan]) {
  using FillMethod = Image::FillMethod;
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return 0;
  Vector2 centre;
  float start = 0, total = 360;
  // Folds any origin into 0 to 3, negative ones included: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial90) {
    static constexpr Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // These are the starts for clockwise turns: from corner (0, 0) the fan begins at 90, straight
    // up, and turns down to 0.
    static constexpr float kStart[4] = {90, 0, -90, 180};
    centre = kCorner[origin];
    start = kStart[origin];
    total = 90;
  } else if (method == FillMethod::Radial180) {
    static constexpr Vector2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr float kStart[4] = {180, 90, 0, -90};
    centre = kEdge[origin];
    start = kStart[origin];
    total = 180;
  } else {
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    centre = {0.5f, 0.5f};
    start = kStart[origin];
  }
  // Clockwise turns towards smaller angles (y up). The partial fans start from the other side when counter-clockwise.
  float dir = clockwise ? -1.0f : 1.0f;
  // For the quarter at corner (0, 0), start 90 becomes 0 and the sweep climbs back to 90.
  if (!clockwise && total < 360) start -= total;
  float sweep = total * amount;
  float angles[kMaxFan - 1] = {0};
  size_t na = 1;
  static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (Vector2 k : kCorners) {
    Vector2 d = k - centre;
    // The corner that is itself the centre has no direction to measure.
    if (d.sqrMagnitude() < 1e-10f) continue;
    // The corner's turn from the start, measured in the direction of travel. Only corners strictly
    // inside the sweep are added, as the two end points cover its limits. A clockwise full fan
    // from -90 at amount 0.5 sweeps 180 and takes the corners at 45 and 135, which gives the left
    // half.
    float rel = Wrap360((std::atan2(d.y, d.x) * kRad2Deg - start) * dir);
    if (rel > 1e-4f && rel < sweep - 1e-4f) angles[na++] = rel;
  }
  angles[na++] = sweep;
  // Ascending, by insertion: at most six values.
  for (size_t i = 1; i < na; ++i)
    for (size_t j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
  size_t n = 0;
  out[n++] = centre;
  for (size_t i = 0; i < na; ++i) out[n++] = Boundary(centre, start + angles[i] * dir);
  return n;
}

}  // namespace

std::vector<Vector2> Image::RadialFillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
  Vector2 fan[kMaxFan];
  const size_t n = RadialFan(method, origin, clockwise, amount, fan);
  return std::vector<Vector2>(fan, fan + n);
}

// A sprite with 200 pixels per unit and a multiplier of 1 gives 100 / 200 = 0.5, so a sprite size
// of 64 becomes 32. Settings of zero or less fall back to 100 and 1.
float Image::spriteScale() const {
  float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
  float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
  return kReferencePixelsPerUnit / ppu / m;
}

float Image::preferredWidth() const { return sprite ? sprite->size().x * spriteScale() : 0; }
float Image::preferredHeight() const { return sprite ? sprite->size().y * spriteScale() : 0; }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(sprite->size() * spriteScale());
}

// Shrinks one side to the sprite's aspect and divides the leftover by the pivot: a square sprite
// in a 200 by 100 rectangle becomes 100 wide and moves right by 50 at pivot 0.5. The early return
// also keeps zero sizes out of the divisions.
Rect Image::DrawRectFor(Rect r) const {
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  float spriteAspect = sprite->rect.width / sprite->rect.height;
  float rectAspect = r.width / r.height;
  RectTransform* rt = rectTransform();
  Vector2 pv = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pv.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pv.x;
    r.width = w;
  }
  return r;
}

void Image::Draw(const UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  switch (type) {
    case Type::Sliced:
      // Without borders the image falls back to the plain quad below. A sliced image fills the
      // whole rectangle, whatever preserveAspect says.
      if (sprite && !sprite->border.empty()) {
        DrawSliced(painter, r, color);
        return;
      }
      break;
    case Type::Filled:
      DrawFilled(painter, DrawRectFor(r), color);
      return;
    default:
      break;
  }
  r = DrawRectFor(r);
  if (sprite)
    DrawRect(painter, r, sprite->texture, sprite->uvMin(), sprite->uvMax(), color);
  else
    DrawRect(painter, r, 0, {0, 0}, {1, 1}, color);
}

void Image::DrawSliced(const UiPainter& painter, Rect r, Color c) {
  const Sprite& s = *sprite;
  float k = spriteScale();
  float l = s.border.left * k, rr = s.border.right * k, b = s.border.bottom * k, t = s.border.top * k;
  // Borders that do not fit shrink together.
  if (l + rr > r.width && l + rr > 0) {
    // Borders of 30 and 10 in a width of 20 become 15 and 5, so they just meet and leave no room
    // for a middle column.
    float f = r.width / (l + rr);
    l *= f;
    rr *= f;
  }
  if (b + t > r.height && b + t > 0) {
    float f = r.height / (b + t);
    b *= f;
    t *= f;
  }
  float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  Vector2 u0 = s.uvMin(), u1 = s.uvMax();
  float tw = s.textureSize.x > 0 ? s.textureSize.x : 1, th = s.textureSize.y > 0 ? s.textureSize.y : 1;
  // Texture borders use the unscaled sizes while xs and ys use the scaled ones, so each border
  // shows the same part of the texture however large it is drawn.
  float us[4] = {u0.x, u0.x + s.border.left / tw, u1.x - s.border.right / tw, u1.x};
  // v runs down: the bottom row of the rectangle is the bottom of the sprite.
  float vs[4] = {u1.y, u1.y - s.border.bottom / th, u0.y + s.border.top / th, u0.y};
  // The cells' corners as DrawRect takes them, moved to world space in one walk.
  Vector3 corners[9][4];
  Vector2 uvs[9][4];
  size_t n = 0;
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      if (xi == 1 && yi == 1 && !fillCenter) continue;
      Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
      // A zero border gives an empty row or column. Skipped cells do not advance n, so the filled
      // entries stay packed for the calls below.
      if (cell.width <= 0 || cell.height <= 0) continue;
      const Vector2 uvMin{us[xi], vs[yi + 1]}, uvMax{us[xi + 1], vs[yi]};
      corners[n][0] = {cell.x, cell.y, 0};
      corners[n][1] = {cell.x, cell.yMax(), 0};
      corners[n][2] = {cell.xMax(), cell.yMax(), 0};
      corners[n][3] = {cell.xMax(), cell.y, 0};
      uvs[n][0] = {uvMin.x, uvMax.y};
      uvs[n][1] = {uvMin.x, uvMin.y};
      uvs[n][2] = {uvMax.x, uvMin.y};
      uvs[n][3] = {uvMax.x, uvMax.y};
      ++n;
    }
  TransformPoints(transform(), &corners[0][0], n * 4);
  for (size_t i = 0; i < n; ++i) painter.Quad(s.texture, corners[i], uvs[i], c);
}

// Straight fills cut the rectangle and the texture range by the same fraction, so the sprite is
// revealed rather than squeezed; the other methods draw a fan.
void Image::DrawFilled(const UiPainter& painter, Rect r, Color c) {
  if (fillAmount_ <= 0) return;
  Vector2 u0 = sprite ? sprite->uvMin() : Vector2{0, 0};
  Vector2 u1 = sprite ? sprite->uvMax() : Vector2{1, 1};
  TextureId tex = sprite ? sprite->texture : 0;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    Vector2 a = u0, b = u1;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * fillAmount_;
      float du = (u1.x - u0.x) * fillAmount_;
      // Filling from the right at 0.25 draws the last 50 units of a 200 wide rectangle with the
      // last quarter of the texture.
      if (fillOrigin == Right) {
        part.x = r.xMax() - part.width;
        a.x = u1.x - du;
      } else {
        b.x = u0.x + du;
      }
    } else {
      part.height = r.height * fillAmount_;
      float dv = (u1.y - u0.y) * fillAmount_;
      // Since v runs down, keeping the top part pulls in the end of the v range, and keeping the
      // bottom part moves its start.
      if (fillOrigin == Top) {
        part.y = r.yMax() - part.height;
        b.y = u0.y + dv;
      } else {
        a.y = u1.y - dv;
      }
    }
    DrawRect(painter, part, tex, a, b, c);
    return;
  }
  // Fixed arrays: the fan has at most kMaxFan points, and drawing allocates nothing.
  Vector2 poly[kMaxFan];
  const size_t n = RadialFan(fillMethod, fillOrigin, fillClockwise, fillAmount_, poly);
  if (n < 3) return;
  Vertex verts[kMaxFan];
  int idx[3 * (kMaxFan - 2)];
  size_t ni = 0;
  Color tint = painter.Tint(c);
  Vector3 world[kMaxFan];
  for (size_t i = 0; i < n; ++i) world[i] = {r.x + poly[i].x * r.width, r.y + poly[i].y * r.height, 0};
  TransformPoints(transform(), world, n);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = poly[i];
    // The fan's y runs up, so p.y 0 takes u1.y, the bottom of the sprite.
    Vector2 uv{u0.x + (u1.x - u0.x) * p.x, u1.y - (u1.y - u0.y) * p.y};
    verts[i] = {painter.ToPixels(world[i]), tint, uv};
  }
  // All triangles share the centre at index 0, so n points give n - 2 of them: 5 points give (0,
  // 1, 2), (0, 2, 3) and (0, 3, 4).
  for (int i = 1; i + 1 < static_cast<int>(n); ++i) {
    idx[ni++] = 0;
    idx[ni++] = i;
    idx[ni++] = i + 1;
  }
  painter.Mesh(tex, std::span<const Vertex>(verts, n), std::span<const int>(idx, ni));
}

}  // namespace engine
