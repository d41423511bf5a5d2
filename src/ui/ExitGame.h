#pragma once
// Asks before leaving the game (on the map) or the level (in the level scene): Exit leaves,
// Continue and the close button stay. Each button closes the popup once.
#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class ExitGame : public Popup {
 public:
  static constexpr const char* ClassName = "ExitGame";

  engine::Ref<engine::Button> ContinueBtn, ExitBtn;

  void No();
  void Yes();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterTemplate();
};

// The name of a result, as the log lines write it.
const char* ResultName(EPopupResult result);

}  // namespace Tobrel::Scripts::CommonUI::Popups
