#pragma once
// What a player could do in the running game, read from the live objects: the interface elements
// that would take a tap, the power stick if it would take a pull, what is under way, and the screen
// (scene, popup stack, input gate). Screen points are pixels, origin bottom-left.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/monkey/DeadEndDetector.h"

namespace engine {
class GameObject;
}

namespace monkey {

struct TapTarget {
  engine::Vector2 screen;
  std::string path;  // object names from the root, for the input log
};

struct StickPull {
  engine::Vector2 knob;      // where the grip rests
  engine::Vector2 fullPull;  // where a full pull ends
};

// Visible, interactable elements (buttons, toggles, sliders, scroll views, any click or drag
// handler) whose own centre the pointer would reach through the event system: topmost there and
// not behind a blocking group. Empty while the event system is off.
std::vector<TapTarget> TapTargets();
// The power stick while a touch on it would start a pull (in a level, input on, no popup, the
// stick shown, no shot or ball motion under way).
std::optional<StickPull> PowerStick();
// What is under way that will change the screen by itself; empty when nothing is.
std::string Pending();
// Scene, popup stack (closing popups marked) and input gate.
std::string Screen();
// The popup stack, bottom first, "(empty)" when there is none.
std::string PopupStack();
DeadEndDetector::Look Look();

// Object names from the root joined by '/'.
std::string PathOf(const engine::GameObject& go);

}  // namespace monkey
