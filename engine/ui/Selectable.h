#pragma once
// Base of interactive elements: the interactable switch, combined with the canvas groups above.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic that shows the element (its own Image or Text when not set).
  Ref<Graphic> targetGraphic;

  // Own switch, active and enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  RectTransform* rectTransform() const;
  // True between pointer down and up on this element.
  bool isPressed() const { return pressed_; }

 protected:
  bool pressed_ = false;
};

}  // namespace engine
