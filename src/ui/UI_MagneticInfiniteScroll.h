#pragma once
// An endless list that scrolls along one axis: dragging moves the content with the finger (from
// where the press began, the drag threshold included), its items wrap round so
// the list never ends in either direction, and once a drag ends the content eases so that the item
// nearest the pivot lies on it (magnetic snapping). Callers that move the content themselves call
// Drag() each time, which suspends the snapping.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

class UI_MagneticInfiniteScroll : public engine::Component,
                                  public engine::IInitializePotentialDragHandler,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler {
 public:
  bool vertical = true;                        // the scroll axis: y, else x
  engine::Ref<engine::RectTransform> content;  // holds the items, moved along the axis
  engine::Ref<engine::RectTransform> pivot;    // the snap point, in the content's parent
  float itemSpacing = 100;                     // canvas units between two items
  float snapRate = 10;                         // per second, the snapping's share of the way
  float _pastPositionMouseSpeed = 0;
  float initMovementDirection = 1;  // +1 or -1: the last drag step's direction
  bool _useMagnetic = false;
  bool _isStopping = false;
  bool dragging = false;

  // The drag step: the direction of the content's movement since the last step; snapping suspended.
  void Drag();
  // The content's position on the scroll axis.
  float Position() const;
  void SetPosition(float p);
  // Wraps the items round the pivot so that they cover the list's length about it.
  void Recycle();

  void OnInitializePotentialDrag(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void LateUpdate() override;

 private:
  float PivotPosition() const;
  float CanvasUnits(engine::Vector2 pixels) const;
  float pressContent_ = 0;  // the content's position when the press began
};
