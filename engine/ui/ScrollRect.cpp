/*
 * Moves a content rectangle inside a view in response to drags, the wheel, direct calls and its
 * own motion over time. Both rectangles are measured in the view's local space by UpdateBounds,
 * and CalculateOffset tells how far the content must move to close a gap at an edge. Input
 * handlers place the content at once, while Step, run each LateUpdate, handles spring-back, glide,
 * velocity tracking and change events. Bounds are cached, so they have to be refreshed before they
 * are used.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Moves current towards target like a critically damped spring, with e approximating exp(-x) by a
// polynomial. The velocity is carried between calls through the reference.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // A step that would pass the target ends exactly on it with no velocity, so the spring does not
  // swing past the edge.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

// Turns an overshoot into a smaller visible one that approaches viewSize but never exceeds it.
// With a view of 550, an overshoot of 100 gives (1 - 1 / 1.1) * 550 = 50. The sign is kept.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return AsRect(transform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view) return;
  Rect vr = view->rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  // All corners are taken into view space and boxed, so a scaled or rotated content still gives an
  // axis-aligned range comparable with the view.
  for (Vector3 w : c->GetWorldCorners()) {
    Vector3 p = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled the view, around its pivot.
  Vector2 size = hi - lo, centre = (lo + hi) / 2;
  Vector2 viewSize = viewBounds_.size();
  Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = Axis(viewSize, a) - Axis(size, a);
    if (excess > 0) {
      // Shifting the centre keeps the pivot side in place. With view height 400, content height
      // 300 and pivot y 1, the centre drops by 100 * 0.5 = 50 and the top edge stays where it was.
      Axis(centre, a) -= excess * (Axis(pivot, a) - 0.5f);
      Axis(size, a) = Axis(viewSize, a);
    }
  }
  contentBounds_ = {centre - size / 2, centre + size / 2};
}

// Returns the correction needed if the content were moved by delta, without moving it. For a view
// of 0..100 and content of 0..300, a delta of 20 opens a gap on the left and gives -20. Gaps up to
// 0.001 are ignored, and a disabled axis gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 lo = contentBounds_.min, hi = contentBounds_.max;
  if (horizontal) {
    lo.x += delta.x;
    hi.x += delta.x;
    float maxOffset = viewBounds_.max.x - hi.x;
    float minOffset = viewBounds_.min.x - lo.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    lo.y += delta.y;
    hi.y += delta.y;
    float maxOffset = viewBounds_.max.y - hi.y;
    float minOffset = viewBounds_.min.y - lo.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

float ScrollRect::Normalized(int axis) {
  UpdateBounds();
  float cs = Axis(contentBounds_.size(), axis), vs = Axis(viewBounds_.size(), axis);
  float vmin = Axis(viewBounds_.min, axis), cmin = Axis(contentBounds_.min, axis);
  if (cs <= vs || Mathf::Approximately(cs, vs)) return vmin > cmin ? 1.0f : 0.0f;
  return Mathf::Clamp01((vmin - cmin) / (cs - vs));
}

float ScrollRect::horizontalNormalizedPosition() { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() { return Normalized(1); }
Vector2 ScrollRect::normalizedPosition() { return {Normalized(0), Normalized(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(v.x, 0);
  SetNormalized(v.y, 1);
}

void ScrollRect::SetNormalized(float v, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  v = Mathf::Clamp01(v);
  UpdateBounds();
  float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
  float minPosition = Axis(viewBounds_.min, axis) - v * hidden;
  Vector2 ap = c->anchoredPosition();
  // Moves the content by the difference between the wanted and the current lower edge. Unlike
  // SetContentAnchoredPosition, this does not look at the horizontal and vertical switches.
  float target = Axis(ap, axis) + minPosition - Axis(contentBounds_.min, axis);
  if (std::fabs(Axis(ap, axis) - target) > 0.01f) {
    Axis(ap, axis) = target;
    c->SetAnchoredPosition(ap);
    // Otherwise a glide in progress would carry the content away from the position just set.
    Axis(velocity_, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (!isActiveAndEnabled() || !view || !content) return;
  UpdateBounds();
  pointerStartLocal_ = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera(), pointerStartLocal_);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = viewRect();
  if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera(), local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than from the last event, so the elastic resistance
  // applied below does not accumulate.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already pulled the content back to the edge, and this lets part of the
    // overshoot return. In the 550 view, 100 too far ends up 50 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta{e.scrollDelta.x, -e.scrollDelta.y};
  if (vertical && !horizontal) {
    // With one free axis the stronger wheel direction drives it, so a sideways wheel also scrolls
    // a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is limited here. In Elastic mode the content may pass the edge and Step springs
  // it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() { Step(Engine::Current().timeState().unscaledDeltaTime); }

void ScrollRect::Step(float dt) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  Vector2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float speed = Axis(velocity_, a);
        float from = Axis(c->anchoredPosition(), a);
        Axis(position, a) = SmoothDamp(from, from + Axis(offset, a), speed, elasticity, dt);
        // Speeds below one unit per second are cut to zero so that the motion comes to an end.
        if (std::fabs(speed) < 1) speed = 0;
        Axis(velocity_, a) = speed;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at 0.135, a speed of 200 falls
        // to about 73 after half a second, however many steps that takes.
        Axis(velocity_, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(Axis(velocity_, a)) < 1) Axis(velocity_, a) = 0;
        Axis(position, a) += Axis(velocity_, a) * dt;
      } else {
        Axis(velocity_, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dt > 0 && dragging_ && inertia) {
    Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the measured drag speed to even out jitter: a 0.02 s frame takes 20 percent
    // of the new value, and 0.1 s or more takes all of it. This must run before UpdatePrevData,
    // which overwrites the previous position.
    velocity_ = velocity_ + (v - velocity_) * Mathf::Clamp01(dt * 10);
  }
  if (!havePrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    // The first step only records a baseline, so listeners are not called merely because the view
    // appeared.
    bool first = !havePrev_;
    UpdatePrevData();
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::UpdatePrevData() {
  if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  havePrev_ = true;
}

}  // namespace engine
