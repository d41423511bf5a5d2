/*
 * Keeps a number within a range and ties it to pointer input and to the anchors of the fill and
 * handle. Pointer positions become a 0..1 fraction of the track, then a value, and pass through
 * Set, which clamps, stores, redraws and notifies. Changes to the limits or to whole-number mode
 * pass the old value through Set again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits are sorted because minValue may be larger than maxValue, in which case the value
  // runs downwards.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  if (nv == value_) {
    // No change to report, but the fill or handle may have been attached since the last layout.
    UpdateVisuals();
    return;
  }
  // Stored before the event, so a listener that reads value() sees the new number. One that writes
  // the same number back ends in the early return above.
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (v == minValue_) return;
  minValue_ = v;
  // Pulls a value that is now out of range to the limit and reports it: with a value of 0.2, a new
  // minimum of 0.5 gives 0.5.
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  if (on == wholeNumbers_) return;
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(v)); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int ax = axis();
  auto set = [ax](Vector2& v, float x) { (ax == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    Image* img = fill->gameObject().GetComponent<Image>();
    if (img && img->type == Image::Type::Filled) {
      // A filled image shows the value through its fill amount, so its anchors stay at the full
      // 0..1 range.
      img->SetFillAmount(n);
    } else if (reversed()) {
      set(lo, 1 - n);
    } else {
      set(hi, n);
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    // Both anchors get the same position along the axis, so the handle moves without stretching.
    // At 0.3 reversed, it sits at 0.7 and the fill spans 0.7..1.
    float p = reversed() ? 1 - n : n;
    set(lo, p);
    set(hi, p);
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* clickRect = nullptr;
  // The track is the handle's parent, then the fill's parent, then the slider's own rectangle.
  if (RectTransform* h = handleRect.get())
    if (h->parent()) clickRect = AsRect(*h->parent());
  if (!clickRect)
    if (RectTransform* f = fillRect.get())
      if (f->parent()) clickRect = AsRect(*f->parent());
  if (!clickRect) clickRect = rectTransform();
  if (!clickRect) return;
  Rect r = clickRect->rect();
  float size = axis() == 0 ? r.width : r.height;
  if (size <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, e.position, e.pressEventCamera(), local))
    return;
  // Measures from the track's lower-left corner, less the grab offset. With r.x -100, width 200,
  // local x 20 and offset 10, the fraction is 110 / 200 = 0.55.
  local -= Vector2{r.x, r.y};
  local -= offset_;
  float t = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / size);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  offset_ = {};
  if (RectTransform* h = handleRect.get()) {
    if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.position, e.pressEventCamera())) {
      Vector2 local;
      if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.position, e.pressEventCamera(), local))
        offset_ = local;
      // A press on the handle only remembers where it was grabbed, so the value does not jump
      // until the pointer moves.
      return;
    }
  }
  UpdateDrag(e);
}

void Slider::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine
