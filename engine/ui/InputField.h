#pragma once
// A one-line text entry for developer screens: tap to focus, type letters, digits and spaces,
// Backspace deletes, Return (or a tap elsewhere) ends the edit.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
