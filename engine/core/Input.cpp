/*
 * Folds queued device events into per-frame state and answers the Input queries from it. The mutex
 * guards only the queue. Presses and releases are latched twice, for the frame and for the fixed
 * step, and inFixedStep decides which latch a query reads.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputSystem::Push(const InputEvent& e) {
  std::lock_guard lock(mutex_);
  queue_.push_back(e);
}

void InputSystem::BeginFrame() {
  std::vector<InputEvent> events;
  {
    // Swapping keeps the lock short; events pushed during the fold wait for the next frame.
    std::lock_guard lock(mutex_);
    events.swap(queue_);
  }
  // The step latches are left alone, so a press in a frame without a fixed step still reaches the
  // next step.
  frameDown_ = frameUp_ = false;
  keyDown_.fill(false);
  keyUp_.fill(false);
  scroll_ = 0;
  Vector2 start = position_;
  for (const auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        frameDown_ = stepDown_ = true;
        held_ = true;
        position_ = e.position;
        // A press restarts the delta: from 10, a press at 200 and a move to 205 give 5, not 195.
        start = e.position;
        break;
      case InputEvent::Type::PointerUp:
        frameUp_ = stepUp_ = true;
        held_ = false;
        position_ = e.position;
        break;
      case InputEvent::Type::PointerMove:
        position_ = e.position;
        break;
      case InputEvent::Type::KeyDown: {
        auto i = static_cast<size_t>(e.key);
        // A repeated KeyDown for a held key is not a new press.
        if (!keyHeld_[i]) keyDown_[i] = stepKeyDown_[i] = true;
        keyHeld_[i] = true;
        break;
      }
      case InputEvent::Type::KeyUp: {
        auto i = static_cast<size_t>(e.key);
        keyUp_[i] = stepKeyUp_[i] = true;
        keyHeld_[i] = false;
        break;
      }
      case InputEvent::Type::Scroll:
        scroll_ += e.scroll;
        break;
    }
  }
  delta_ = position_ - start;
}

void InputSystem::EndFixedStep() {
  stepDown_ = stepUp_ = false;
  stepKeyDown_.fill(false);
  stepKeyUp_.fill(false);
}

namespace Input {
namespace {
InputSystem& In() { return Engine::Current().input(); }
bool InStep() { return Engine::Current().timeState().inFixedStep; }
}  // namespace
bool GetMouseButtonDown(int button) { return button == 0 && In().PointerDown(InStep()); }
bool GetMouseButtonUp(int button) { return button == 0 && In().PointerUp(InStep()); }
bool GetMouseButton(int button) { return button == 0 && In().PointerHeld(); }
Vector2 mousePosition() { return In().PointerPosition(); }
Vector2 mouseDelta() { return In().PointerDelta(); }
int touchCount() { return In().touchCount(); }
bool GetKeyDown(Key k) { return In().KeyDown(k, InStep()); }
bool GetKeyUp(Key k) { return In().KeyUp(k, InStep()); }
bool GetKey(Key k) { return In().KeyHeld(k); }
// Fires on release of the key, not on the press.
bool BackPressed() { return In().KeyUp(Key::Escape, InStep()); }
}  // namespace Input

}  // namespace engine
