#pragma once
// Input sampled once per frame into a plain state; game code reads Input::, never a device.
// A press and a release are latched so that each reaches exactly one fixed step and one frame.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Tab, Space, Return, Backspace, LeftArrow, RightArrow, UpArrow, DownArrow, LeftShift, Count
};

// Raw device events, queued by the window or by tests between frames.
struct InputEvent {
  enum class Type : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Scroll } type;
  Vector2 position{};  // screen pixels, origin bottom-left
  Key key = Key::None;
  float scroll = 0;
};

class InputSystem {
 public:
  void Push(const InputEvent& e);  // any thread
  // Folds the queued events into this frame's state (frame step 1).
  void BeginFrame();
  // Called after each fixed step: the latched press/release has been seen by one step.
  void EndFixedStep();

  bool PointerDown(bool inStep) const { return inStep ? stepDown_ : frameDown_; }
  bool PointerUp(bool inStep) const { return inStep ? stepUp_ : frameUp_; }
  bool PointerHeld() const { return held_; }
  Vector2 PointerPosition() const { return position_; }
  Vector2 PointerDelta() const { return delta_; }
  float Scroll() const { return scroll_; }
  bool KeyDown(Key k, bool inStep) const { return (inStep ? stepKeyDown_ : keyDown_)[static_cast<size_t>(k)]; }
  bool KeyUp(Key k, bool inStep) const { return (inStep ? stepKeyUp_ : keyUp_)[static_cast<size_t>(k)]; }
  bool KeyHeld(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }
  int touchCount() const { return held_ || frameDown_ ? 1 : 0; }

 private:
  using Keys = std::array<bool, static_cast<size_t>(Key::Count)>;
  std::mutex mutex_;
  std::vector<InputEvent> queue_;
  bool frameDown_ = false, frameUp_ = false, stepDown_ = false, stepUp_ = false, held_ = false;
  Vector2 position_{}, delta_{};
  float scroll_ = 0;
  Keys keyDown_{}, keyUp_{}, stepKeyDown_{}, stepKeyUp_{}, keyHeld_{};
};

namespace Input {
bool GetMouseButtonDown(int button = 0);
bool GetMouseButtonUp(int button = 0);
bool GetMouseButton(int button = 0);
Vector2 mousePosition();
Vector2 mouseDelta();
int touchCount();
bool GetKeyDown(Key k);
bool GetKeyUp(Key k);
bool GetKey(Key k);
// Escape on the desktop.
bool BackPressed();
}  // namespace Input

}  // namespace engine
