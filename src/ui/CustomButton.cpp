#include "src/ui/CustomButton.h"

#include "engine/core/Core.h"

namespace Tobrel::Scripts::Gameplay::GUI {

void CustomButton::Awake() {
  // No visual transition: the toolkit's button has none to switch off.
}

void CustomButton::OnEnable() {
  // Its cool-down stopped when it was switched off; nothing else would ever clear the flag.
  isClicked = false;
}

void CustomButton::OnPointerClick(engine::PointerEventData&) { Click(); }

void CustomButton::Click() {
  if (isClicked || !IsActive() || !IsInteractable()) return;
  isClicked = true;
  Press();
  if (gameObject().activeInHierarchy()) StartCoroutine(Cooldown());
}

engine::Routine CustomButton::Cooldown() {
  co_await engine::WaitSeconds{cooldownTime};
  isClicked = false;
}

}  // namespace Tobrel::Scripts::Gameplay::GUI
