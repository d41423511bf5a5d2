#pragma once
// A tappable element: onClick listeners run on a click while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  // Runs on pointer down while interactable (press animations, sounds).
  UiEvent<> onPointerDown;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  // A click as the pointer would give it (ignored when not interactable).
  void Press();
};

}  // namespace engine
