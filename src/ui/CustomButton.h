#pragma once
// A button that swallows repeated taps: after a click it ignores clicks for cooldownTime seconds of
// game time. The cool-down runs only while the button is active (a button switched off during it
// is reset when it is switched on again).
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace Tobrel::Scripts::Gameplay::GUI {

class CustomButton : public engine::Button {
 public:
  bool isClicked = false;
  float cooldownTime = 0.75f;

  void OnPointerClick(engine::PointerEventData& e) override;
  // A click as a tap would give it, through the cool-down.
  void Click();

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Cooldown();
};

}  // namespace Tobrel::Scripts::Gameplay::GUI
