/*
 * Turns key presses polled once per frame into edits of a string while the field has focus.
 * Clicking takes focus and makes this object the event system's selection; losing that selection,
 * becoming non-interactable, Return or being disabled ends the edit. Typed edits go through
 * SetText, so the limit, the display and the change event are handled in one place.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The character a key types, or 0.
char Typed(Key k, bool shift) {
  int v = static_cast<int>(k);
  if (v >= static_cast<int>(Key::A) && v <= static_cast<int>(Key::Z))
    return static_cast<char>((shift ? 'A' : 'a') + (v - static_cast<int>(Key::A)));
  if (v >= static_cast<int>(Key::Alpha0) && v <= static_cast<int>(Key::Alpha9))
    return static_cast<char>('0' + (v - static_cast<int>(Key::Alpha0)));
  if (k == Key::Space) return ' ';
  return 0;
}

// Removes one whole UTF-8 character: trailing bytes of the form 10xxxxxx are dropped until a lead
// or ASCII byte has gone too. The two bytes C3 A9 vanish in one call; an empty string stays empty.
void PopCodepoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

void InputField::SetText(std::string t) {
  // The limit counts bytes, not characters, and is applied before the comparison, so typing into a
  // full field changes nothing and raises no event.
  if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit) t.resize(static_cast<size_t>(characterLimit));
  if (t == text_) return;
  text_ = std::move(t);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::Show() {
  if (Text* tc = textComponent.get()) tc->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested call returns at once and onEndEdit fires once per
  // edit.
  focused_ = false;
  // A selection that has already moved to another object is left alone.
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  EventSystem* es = EventSystem::current();
  if (!es || es->currentSelectedGameObject() != &gameObject() || !IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(Key::Return)) {
    DeactivateInputField();
    return;
  }
  std::string t = text_;
  if (Input::GetKeyDown(Key::Backspace)) PopCodepoint(t);
  bool shift = Input::GetKey(Key::LeftShift);
  // Keys pressed in the same frame are appended in key-code order, not in the order they were
  // struck.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    if (char c = Typed(static_cast<Key>(k), shift); c && Input::GetKeyDown(static_cast<Key>(k))) t.push_back(c);
  SetText(std::move(t));
}

}  // namespace engine
