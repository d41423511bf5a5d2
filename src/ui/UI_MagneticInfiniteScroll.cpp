/*
 * Moves a list's content along one axis and shifts its items by whole list lengths, so the list
 * has no end. A press stores the content's position, each drag event places the content relative
 * to that stored position and wraps the items, and the end of the drag leaves the rest to
 * LateUpdate. LateUpdate eases the content only while _useMagnetic is set and dragging is clear;
 * Drag() clears the first flag and OnEndDrag sets it again.
 */
#include "src/ui/UI_MagneticInfiniteScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

float UI_MagneticInfiniteScroll::Position() const {
  if (!content) return 0;
  Vector2 p = content->anchoredPosition();
  return vertical ? p.y : p.x;
}

void UI_MagneticInfiniteScroll::SetPosition(float v) {
  if (!content) return;
  Vector2 p = content->anchoredPosition();
  content->SetAnchoredPosition(vertical ? Vector2{p.x, v} : Vector2{v, p.y});
}

float UI_MagneticInfiniteScroll::PivotPosition() const {
  if (!pivot) return 0;
  Vector2 p = pivot->anchoredPosition();
  return vertical ? p.y : p.x;
}

// Pointer distances are in screen pixels, anchored positions in canvas units: at a scale factor of
// 2 a drag of 100 pixels moves the content by 50.
float UI_MagneticInfiniteScroll::CanvasUnits(Vector2 pixels) const {
  float scale = 1;
  if (auto* canvas = GetComponentInParent<engine::Canvas>()) scale = canvas->scaleFactor();
  float d = vertical ? pixels.y : pixels.x;
  return scale > 0 ? d / scale : d;
}

void UI_MagneticInfiniteScroll::Drag() {
  // The content's place against the snap point: where the list stands.
  float p = Position() - PivotPosition();
  initMovementDirection = p - _pastPositionMouseSpeed >= 0 ? 1.0f : -1.0f;
  _pastPositionMouseSpeed = p;
  _useMagnetic = false;
  _isStopping = false;
}

void UI_MagneticInfiniteScroll::OnInitializePotentialDrag(engine::PointerEventData&) { pressContent_ = Position(); }

void UI_MagneticInfiniteScroll::OnBeginDrag(engine::PointerEventData&) { dragging = true; }

void UI_MagneticInfiniteScroll::OnDrag(engine::PointerEventData& e) {
  SetPosition(pressContent_ + CanvasUnits(e.position - e.pressPosition));
  Drag();
  Recycle();
}

void UI_MagneticInfiniteScroll::OnEndDrag(engine::PointerEventData&) {
  dragging = false;
  _useMagnetic = true;
}

void UI_MagneticInfiniteScroll::Recycle() {
  if (!content || itemSpacing <= 0) return;
  int count = content->childCount();
  if (count == 0) return;
  float length = itemSpacing * static_cast<float>(count);
  float origin = PivotPosition() - Position();  // the pivot in the content's frame
  // With 5 items at spacing 100 the length is 500; for an origin of 0 an item at 300 gives
  // round(0.6) = 1 and moves to -200.
  for (int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
    if (!item) continue;
    Vector2 a = item->anchoredPosition();
    float at = vertical ? a.y : a.x;
    // Within half the list's length of the pivot, whole list lengths away from where it was.
    float wrapped = at - std::round((at - origin) / length) * length;
    if (wrapped != at) item->SetAnchoredPosition(vertical ? Vector2{a.x, wrapped} : Vector2{wrapped, a.y});
  }
}

void UI_MagneticInfiniteScroll::LateUpdate() {
  Recycle();
  if (dragging || !_useMagnetic || itemSpacing <= 0) return;
  // The item nearest the pivot eases onto it; the list's items stand on whole spacings.
  float offset = Position() - PivotPosition();
  float target = std::round(offset / itemSpacing) * itemSpacing;
  // At rate 10 a frame of 0.02 s covers 0.2 of the remaining way. The upper limit of 1 keeps a
  // long frame from overshooting the target.
  float f = std::clamp(engine::Time::unscaledDeltaTime() * snapRate, 0.0f, 1.0f);
  float next = offset + (target - offset) * f;
  // Each step covers only a share of the way, so the last 0.01 is closed outright and the easing
  // ends.
  if (std::fabs(target - next) < 0.01f) {
    next = target;
    _useMagnetic = false;
    _isStopping = true;
  }
  SetPosition(PivotPosition() + next);
}
