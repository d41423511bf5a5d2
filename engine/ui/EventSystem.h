#pragma once
// Routes the pointer to interface elements: down, up, click, enter, exit, begin drag, drag, end
// drag and scroll, each to the topmost raycast target (or the first handler above it).
// One event system is current: the first enabled one. Disabling it is the game's input gate:
// no element reacts until it is enabled again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class EventSystem : public Component {
 public:
  // The enabled event system; nullptr when there is none (or it is disabled).
  static EventSystem* current();

  float pixelDragThreshold = 10;  // screen pixels before a press turns into a drag

  // The pointer is over a raycast target of a canvas.
  bool IsPointerOverGameObject() const;
  // The pointer's state (position, hovered, pressed and dragged objects).
  const PointerEventData& pointerEventData() const { return data_; }
  bool isDragging() const { return data_.dragging; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);

  void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const;

  void OnEnable() override;
  void OnDisable() override;

  // One frame of pointer input (the interface system calls this after input is sampled).
  void Process();

 private:
  void HandleEnterExit(GameObject* target);
  void Press(GameObject* over);
  void Drag();
  void Release(GameObject* over);
  void Cancel();

  PointerEventData data_;
  std::vector<Ref<GameObject>> hovered_;
  Ref<GameObject> selected_;
  Ref<GameObject> lastPress_;
  Vector2 lastPosition_{};
  bool haveLast_ = false;
  bool pressActive_ = false;
};

// False when there is no current event system; else whether the pointer is over the interface.
bool IsPointerOverGameObject();

}  // namespace engine
