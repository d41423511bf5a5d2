#pragma once
// A scroll view: drag moves `content` inside `viewport`; after release it glides on with inertia
// and springs back inside the bounds (Elastic) or stops at them (Clamped). Canvas units, seconds
// of unscaled time.
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // own rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 100;  // content units per wheel step
  UiEvent<Vector2> onValueChanged;  // normalized position

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0..1 per axis: 0 = left / bottom, 1 = right / top. Clamped to 0..1 when read and written.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  float verticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

  // One step of the glide/spring-back of dt seconds (LateUpdate runs it with the unscaled frame time).
  void Step(float dt);

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) / 2; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalized(float v, int axis);
  float Normalized(int axis);
  void UpdatePrevData();

  Bounds viewBounds_{}, contentBounds_{}, prevViewBounds_{}, prevContentBounds_{};
  Vector2 velocity_{};
  Vector2 prevPosition_{};
  Vector2 pointerStartLocal_{};
  Vector2 contentStartPosition_{};
  bool dragging_ = false;
  bool havePrev_ = false;
};

}  // namespace engine
