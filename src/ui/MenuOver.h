#pragma once
// Shown instead of the level start popup once every level is done; Continue closes it.
#include "src/ui/Popup.h"

namespace engine {
class Button;
}

namespace Tobrel::Scripts::CommonUI::Popups {

class MenuOver : public Popup {
 public:
  static constexpr const char* ClassName = "MenuOver";
  static constexpr const char* kText = "You have cleared every level!\nNew levels are coming soon.";

  engine::Ref<engine::Button> ContinueBtn;

  void Init() override;
  static void RegisterTemplate();
};

}  // namespace Tobrel::Scripts::CommonUI::Popups
