#pragma once
// Press animation for any tappable element: on pointer down, fires Events and punches the element's
// scale, unless it is already animating (so a quick second tap does nothing).
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tobrel::Demo {

class BtnAnimation : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::RectTransform> LocalRectTransform;
  engine::Ref<engine::Button> LocalButton;
  // Acts even while an interface animation plays.
  bool IgnoreConditions = false;
  // Element to animate instead of this one.
  engine::Ref<engine::RectTransform> TargetRectTransform;
  engine::UiEvent<> Events;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  // The press as the pointer would give it.
  void Press();
};

}  // namespace Tobrel::Demo
