#pragma once
// Asks before leaving a level: Yes shows the level-quit interstitial, records the quit and goes
// to the map (once); No, Play On and the close button stay in the level. Each closes once.
#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class Confirmation : public Popup {
 public:
  static constexpr const char* ClassName = "Confirmation";

  engine::Ref<engine::Button> yesButton, PlayOnButton;

  void Yes();
  void No();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();

 private:
  bool quitting_ = false;
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
