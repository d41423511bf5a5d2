/*
 * Turns one sampled pointer into handler calls, frame by frame. Process raycasts at the pointer
 * position and then runs hover changes, press, drag, release and scroll in that order; these
 * stages share data_, which is also what the handlers receive. pressActive_ ties a press to its
 * later drags and its release, and disabling the component closes whatever is still open through
 * Cancel. Handlers may switch this event system off in the middle of a frame, so its state is
 * checked again between stages.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// Walks up from a, starting with a itself, to the first object that b sits under. Null means that
// one of them is missing or that they share no ancestor, and the walks in HandleEnterExit then go
// on to the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = &a->transform(); t; t = t->parent())
    if (b->transform().IsChildOf(t)) return &t->gameObject();
  return nullptr;
}

}  // namespace

const Camera* PointerEventData::pressEventCamera() const {
  Canvas* c = pointerPressRaycast.canvas.get();
  return c ? c->eventCamera() : nullptr;
}

const Camera* PointerEventData::enterEventCamera() const {
  Canvas* c = pointerCurrentRaycast.canvas.get();
  return c ? c->eventCamera() : nullptr;
}

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::Find();
  return ui ? ui->currentEventSystem() : nullptr;
}

bool IsPointerOverGameObject() {
  EventSystem* es = EventSystem::current();
  return es && es->IsPointerOverGameObject();
}

bool EventSystem::IsPointerOverGameObject() const { return isActiveAndEnabled() && data_.pointerEnter.get(); }

bool EventSystem::multiTouchEnabled() { return UiSystem::Get().multiTouchEnabled; }
void EventSystem::SetMultiTouchEnabled(bool on) { UiSystem::Get().multiTouchEnabled = on; }

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) const {
  UiSystem::Get().RaycastAll(screen, out);
}

void EventSystem::OnEnable() {
  UiSystem::Get().AddEventSystem(this);
  // Makes the first frame after enabling report a zero delta instead of the distance covered while
  // disabled.
  haveLast_ = false;
}

void EventSystem::OnDisable() {
  Cancel();
  if (UiSystem* ui = UiSystem::Find()) ui->RemoveEventSystem(this);
}

// Without an open press only the hover exits are sent. lastPress_, the click time and the click
// count are kept, so a quick press on the same object after enabling again can still count as a
// double click.
void EventSystem::Cancel() {
  // A press or drag in progress ends without a click, so elements do not stay pressed or dragging.
  if (pressActive_) {
    // Once a drag has taken over from another pressed object, pointerPress is empty and Execute
    // ignores null, so that object gets no second up.
    ExecuteEvents::Execute<IPointerUpHandler>(data_.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (data_.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(data_.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  pressActive_ = false;
  data_.dragging = false;
  data_.eligibleForClick = false;
  data_.pointerPress.reset();
  data_.rawPointerPress.reset();
  data_.pointerDrag.reset();
  HandleEnterExit(nullptr);
}

void EventSystem::Process() {
  InputSystem& in = Engine::Current().input();
  Vector2 pos = in.PointerPosition();
  data_.position = pos;
  data_.delta = haveLast_ ? pos - lastPosition_ : Vector2{};
  lastPosition_ = pos;
  haveLast_ = true;
  data_.used = false;

  data_.pointerCurrentRaycast = UiSystem::Get().Raycast(pos);
  GameObject* over = data_.pointerCurrentRaycast.gameObject.get();
  HandleEnterExit(over);
  // The enter and exit handlers may have disabled this component, and no press may start after
  // that. The same check follows the press and drag stages.
  if (!isActiveAndEnabled()) return;

  if (in.PointerDown(false)) Press(over);
  if (!isActiveAndEnabled()) return;
  if (pressActive_) Drag();
  if (!isActiveAndEnabled()) return;
  // A down and an up sampled in one frame still give a complete press and click, because the
  // release comes last. The target is fetched from the stored reference again, as handlers have
  // run since over was read.
  if (in.PointerUp(false) && pressActive_) Release(data_.pointerCurrentRaycast.gameObject.get());

  if (in.Scroll() != 0 && isActiveAndEnabled()) {
    data_.scrollDelta = {0, in.Scroll()};
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data_); });
    data_.scrollDelta = {};
  }
}

// Moves the hover from pointerEnter to target, telling only the objects below their common
// ancestor. If C lies in B and both B and D lie in A, moving from C to D exits C, then B, and
// enters D, while A hears nothing.
void EventSystem::HandleEnterExit(GameObject* target) {
  if (!target || !data_.pointerEnter) {
    // Works on a copy with hovered_ already empty, because an exit handler may disable this event
    // system and so come back here through Cancel.
    std::vector<Ref<GameObject>> old = hovered_;
    hovered_.clear();
    for (auto& h : old)
      ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
    if (!target) {
      data_.pointerEnter.reset();
      return;
    }
  }
  if (data_.pointerEnter == target) return;
  GameObject* common = CommonRoot(data_.pointerEnter.get(), target);
  if (GameObject* prev = data_.pointerEnter.get()) {
    for (Transform* t = &prev->transform(); t; t = t->parent()) {
      GameObject* go = &t->gameObject();
      if (go == common) break;
      ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
      std::erase_if(hovered_, [go](const Ref<GameObject>& r) { return !r || r.get() == go; });
    }
  }
  data_.pointerEnter = target;
  for (Transform* t = &target->transform(); t; t = t->parent()) {
    GameObject* go = &t->gameObject();
    if (go == common) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
    hovered_.emplace_back(go);
  }
}

// Accepts a null over: a press on empty space still becomes active, but with no press or drag
// target, and it clears the selection.
void EventSystem::Press(GameObject* over) {
  data_.eligibleForClick = true;
  // Zeroed so that the Drag call later in this frame returns early; a drag can start in the next
  // frame at the soonest.
  data_.delta = {};
  data_.dragging = false;
  data_.useDragThreshold = true;
  data_.pressPosition = data_.position;
  data_.pointerPressRaycast = data_.pointerCurrentRaycast;
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // With no down handler the nearest click handler becomes the press target, so elements that only
  // handle clicks can still be clicked.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  float now = static_cast<float>(Engine::Current().timeState().unscaledTime);
  // Presses on one object at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3, since clickTime moves
  // along with each press.
  if (pressed && lastPress_ == pressed && now - data_.clickTime < kDoubleClickSeconds)
    ++data_.clickCount;
  else
    data_.clickCount = 1;
  data_.clickTime = now;
  lastPress_ = pressed;
  selected_ = pressed;  // a press elsewhere takes the focus from a text field
  data_.pointerPress = pressed;
  data_.rawPointerPress = over;
  data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* d = data_.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
  pressActive_ = true;
}

// Sends a drag only in frames where the pointer moved. The threshold is compared in squares: at 10
// pixels, a move of 6 across and 8 up gives 100 and starts the drag.
void EventSystem::Drag() {
  GameObject* drag = data_.pointerDrag.get();
  if (!drag || data_.delta.sqrMagnitude() <= 0) return;
  if (!data_.dragging) {
    float moved = (data_.pressPosition - data_.position).sqrMagnitude();
    if (!data_.useDragThreshold || moved >= pixelDragThreshold * pixelDragThreshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      data_.dragging = true;
    }
  }
  if (!data_.dragging) return;
  // An object that is both pressed and dragged skips this block, so it keeps its press and may
  // still be clicked on release.
  if (data_.pointerPress != data_.pointerDrag.get()) {
    // The press turned into a drag of something else: the pressed element lets go without a click.
    ExecuteEvents::Execute<IPointerUpHandler>(data_.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    data_.eligibleForClick = false;
    data_.pointerPress.reset();
    data_.rawPointerPress.reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data_.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(GameObject* over) {
  // Cleared first: a click handler may switch this event system off.
  pressActive_ = false;
  // Copied because an up handler may lead to Cancel, which resets these fields and, with
  // pressActive_ cleared, sends no end drag itself.
  Ref<GameObject> press = data_.pointerPress;
  Ref<GameObject> drag = data_.pointerDrag;
  bool eligible = data_.eligibleForClick, dragging = data_.dragging;
  ExecuteEvents::Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the handler under the pointer to be the pressed object, so sliding off a button
  // gives an up but no click. The null test keeps an empty press from matching an empty handler.
  if (press.get() && press == clickHandler && eligible)
    ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (dragging) ExecuteEvents::Execute<IEndDragHandler>(drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.eligibleForClick = false;
  data_.pointerPress.reset();
  data_.rawPointerPress.reset();
  data_.pointerDrag.reset();
  data_.dragging = false;
}

}  // namespace engine
