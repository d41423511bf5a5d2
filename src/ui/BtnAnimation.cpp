/*
 * Turns a pointer press into a callback and a short scale punch, after checking the global
 * animation flag, the button's state and any tween still running on the element.
 */
#include "src/ui/BtnAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/startup/ProcessConfig.h"

namespace Tobrel::Demo {

void BtnAnimation::Start() {
  LocalRectTransform = engine::AsRect(transform());
  LocalButton = GetComponent<engine::Button>();
}

void BtnAnimation::OnPointerDown(engine::PointerEventData&) { Press(); }

void BtnAnimation::Press() {
  if (ProcessConfig::IsAnimationPlaying && !IgnoreConditions) return;
  // Falls back to its own transform when Start has not yet filled the reference.
  engine::RectTransform* element = LocalRectTransform ? LocalRectTransform.get() : engine::AsRect(transform());
  if (engine::Button* button = LocalButton.get()) {
    if (!button->interactable || !button->enabled()) return;
    // The substitute element is used only when a Button is present.
    if (TargetRectTransform) element = TargetRectTransform.get();
  }
  if (!element || engine::Tweens::IsTweening(element)) return;
  Events.Invoke();
  engine::Tweens::DOPunchScale(*element, {-0.1f, -0.1f, 1}, 0.25f, 2, 1)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([element] {
        // Ends at scale 1 exactly, whatever scale the element had before the press.
        element->SetLocalScale({1, 1, 1});
      });
}

}  // namespace Tobrel::Demo
