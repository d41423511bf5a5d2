#pragma once
// A value between minValue and maxValue set by dragging along the slider; the fill and handle
// rectangles follow the value through their anchors.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners run when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 across the range.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // Moves the fill and handle anchors to the value.
  void UpdateVisuals();

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& e);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Vector2 offset_{};  // pointer offset from the handle centre when the press began on the handle
};

}  // namespace engine
