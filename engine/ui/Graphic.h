#pragma once
// Base of drawn interface elements (Image, Text): colour, raycast target and the rectangle they fill.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiPainter;

class Graphic : public Component {
 public:
  Color color = Color::white();
  // Off: the pointer passes through this graphic (it still draws).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest enabled canvas above; nullptr when the graphic is not under a canvas.
  Canvas* canvas() const;
  // Whether a screen point (pixels, origin bottom-left) falls inside the rectangle.
  virtual bool ContainsScreenPoint(Vector2 screen) const;
  // Emits geometry for this frame. Called only for active, enabled graphics under a canvas.
  virtual void Draw(const UiPainter& painter) {}

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

 protected:
  // Draws the local rectangle r as one quad with the whole texture.
  void DrawRect(const UiPainter& painter, Rect r, int texture, Vector2 uvMin, Vector2 uvMax, Color c) const;
};

}  // namespace engine
