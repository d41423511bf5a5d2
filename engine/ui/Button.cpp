/*
 * Turns pointer events into listener calls and a sprite swap: pointer down shows the pressed
 * sprite, and pointer up or disabling restores the old one through Release.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Image.h"

namespace engine {

Image* Button::PressImage() const {
  if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) return image;
  return gameObject().GetComponent<Image>();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  // The swapped_ test keeps a second pointer down before the release from saving the pressed
  // sprite as the one to restore.
  if (Image* image = pressedSprite && !swapped_ ? PressImage() : nullptr) {
    releasedSprite_ = image->sprite;
    image->sprite = pressedSprite;
    swapped_ = true;
  }
  onPointerDown.Invoke();
}

void Button::Release() {
  pressed_ = false;
  if (!swapped_) return;
  swapped_ = false;
  // Leave a sprite set by someone else during the press alone.
  if (Image* image = PressImage(); image && image->sprite == pressedSprite) image->sprite = releasedSprite_;
}

void Button::OnPointerUp(PointerEventData&) { Release(); }

void Button::OnDisable() { Release(); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
