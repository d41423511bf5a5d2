#pragma once
// A tappable element: onClick listeners run on a click while it is interactable. With a pressed
// sprite, its image shows that sprite while it is held.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct Sprite;
class Image;

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  // Runs on pointer down while interactable (press animations, sounds).
  UiEvent<> onPointerDown;
  // Shown by the target image (or the object's own) between pointer down and up; owned by the
  // sprite catalogue.
  const Sprite* pressedSprite = nullptr;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  // A click as the pointer would give it (ignored when not interactable).
  void Press();
  void OnDisable() override;

 private:
  Image* PressImage() const;
  void Release();
  const Sprite* releasedSprite_ = nullptr;  // the image's sprite before the press
  bool swapped_ = false;
};

}  // namespace engine
