#pragma once
// Turns device events (window coordinates, origin top-left) into the engine's input events:
// the left mouse button is the single pointer, positions become output pixels with origin bottom-left.
// Header-only, so the window (in the render library) can use it without another link dependency.
#include <algorithm>

#include "engine/core/Input.h"

namespace engine {

class DeviceInput {
 public:
  explicit DeviceInput(InputSystem& input) : input_(input) {}

  // Window size in its own coordinates and the output size in pixels (they differ on high-density screens).
  void SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  Vector2 ToScreen(float windowX, float windowY) const;

  // Only the primary button drives the pointer; other buttons are ignored.
  void MouseButton(int button, bool down, float windowX, float windowY);
  void MouseMove(float windowX, float windowY);
  void Wheel(float amount);
  // Auto-repeat downs are dropped (a held key reports one down).
  void KeyEvent(Key key, bool down, bool repeat = false);
  // Focus lost: a held pointer and held keys are released so nothing stays held.
  void ReleaseAll();

  bool pointerHeld() const { return pointerHeld_; }

  // Letters and digits by their character ('a'..'z', 'A'..'Z', '0'..'9'); Key::None otherwise.
  static Key KeyFromChar(int c);

 private:
  InputSystem& input_;
  int windowW_ = 540, windowH_ = 960, pixelW_ = 540, pixelH_ = 960;
  bool pointerHeld_ = false;
  Vector2 last_{};
  bool held_[static_cast<size_t>(Key::Count)]{};
};

// ---- inline definitions ----

inline void DeviceInput::SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowW_ = std::max(1, windowWidth);
  windowH_ = std::max(1, windowHeight);
  pixelW_ = std::max(1, pixelWidth);
  pixelH_ = std::max(1, pixelHeight);
}

inline Vector2 DeviceInput::ToScreen(float windowX, float windowY) const {
  float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
  return {windowX * sx, static_cast<float>(pixelH_) - windowY * sy};
}

inline void DeviceInput::MouseButton(int button, bool down, float windowX, float windowY) {
  if (button != 1) return;
  Vector2 p = ToScreen(windowX, windowY);
  last_ = p;
  if (down == pointerHeld_) {
    input_.Push({InputEvent::Type::PointerMove, p});
    return;
  }
  pointerHeld_ = down;
  input_.Push({down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, p});
}

inline void DeviceInput::MouseMove(float windowX, float windowY) {
  last_ = ToScreen(windowX, windowY);
  input_.Push({InputEvent::Type::PointerMove, last_});
}

inline void DeviceInput::Wheel(float amount) {
  InputEvent e{InputEvent::Type::Scroll, last_};
  e.scroll = amount;
  input_.Push(e);
}

inline void DeviceInput::KeyEvent(Key key, bool down, bool repeat) {
  if (key == Key::None || key == Key::Count) return;
  bool& held = held_[static_cast<size_t>(key)];
  if (down && (repeat || held)) return;
  if (!down && !held) return;
  held = down;
  InputEvent e{down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, last_};
  e.key = key;
  input_.Push(e);
}

inline void DeviceInput::ReleaseAll() {
  if (pointerHeld_) {
    pointerHeld_ = false;
    input_.Push({InputEvent::Type::PointerUp, last_});
  }
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
    if (held_[k]) KeyEvent(static_cast<Key>(k), false);
}

inline Key DeviceInput::KeyFromChar(int c) {
  if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
  return Key::None;
}

}  // namespace engine
