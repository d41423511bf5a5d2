#pragma once
// Pointer event data and the handler interfaces components implement to receive pointer events.
// Positions are screen pixels, origin bottom-left.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;
class Canvas;
class Camera;

// Object references read as empty once the object is destroyed.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;  // the canvas whose raycaster produced the hit
  Vector2 screenPosition{};
  int depth = -1;  // draw index: higher is on top
  bool isValid() const { return gameObject.get() != nullptr; }
};

struct PointerEventData {
  int pointerId = -1;
  Vector2 position{};       // current position
  Vector2 delta{};          // since the last frame
  Vector2 pressPosition{};  // where the press began
  Vector2 scrollDelta{};    // wheel steps this frame (y)
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the hovered object
  Ref<GameObject> pointerPress;     // the object that received the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object under the press, handler or not
  Ref<GameObject> pointerDrag;      // the object that receives drags
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled seconds of the last click
  bool used = false;

  // The camera of the canvas under the press (nullptr for screen-overlay canvases).
  const Camera* pressEventCamera() const;
  const Camera* enterEventCamera() const;
  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Sent on press to the object that would receive the drag, before any BeginDrag.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Mouse wheel; e.scrollDelta.y holds the wheel steps.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
