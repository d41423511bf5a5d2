#pragma once
// Label and button helpers used when popups and screens are shown.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Text;
class Button;
}  // namespace engine

struct InterfaceData {
  static void SetTexts(engine::Text* label, std::string text);
  static void SetTexts(engine::Text* label, std::int32_t value);
  // Removes every click listener of the button, then adds action as the only one.
  static void SetEvents(engine::Button* button, std::function<void()> action);
};
