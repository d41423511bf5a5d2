/*
 * Null-tolerant setters for labels and buttons.
 */
#include "src/common/InterfaceData.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void InterfaceData::SetTexts(engine::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void InterfaceData::SetTexts(engine::Text* label, std::int32_t value) {
  if (label) label->SetText(std::to_string(value));
}

void InterfaceData::SetEvents(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  // Clearing first keeps a popup shown twice from running its action twice; an empty action leaves
  // the button without listeners.
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.AddListener(std::move(action));
}
