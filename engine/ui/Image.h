#pragma once
// A sprite (or a solid colour without one) filling its rectangle: simple, 9-sliced or filled.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

struct Sprite;

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  // Owned by the sprite catalogue; valid while the catalogue keeps it.
  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;       // sliced: draw the middle
  bool preserveAspect = false;  // simple/filled: fit the sprite's aspect inside the rectangle
  float pixelsPerUnitMultiplier = 1;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  // Size delta to the sprite's size in canvas units.
  void SetNativeSize();
  // Canvas units per sprite pixel (reference 100 pixels per unit).
  float spriteScale() const;

  void Draw(const UiPainter& painter) override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  // Fan of a radial fill in 0..1 coordinates of the rectangle (first point is the centre); empty when nothing shows.
  static std::vector<Vector2> RadialFillPolygon(FillMethod method, int origin, bool clockwise, float amount);

 private:
  Rect DrawRectFor(Rect r) const;
  void DrawSliced(const UiPainter& painter, Rect r, Color c);
  void DrawFilled(const UiPainter& painter, Rect r, Color c);
  float fillAmount_ = 1;
};

}  // namespace engine
