#pragma once
// The update prompt of the launch: Update opens the store page, Later (and the close button)
// goes on. A forced update hides Later and the close button and ignores the back key; the
// launch wires the buttons.
#include "src/ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tobrel::Demo {

class AppUpdate : public Scripts::CommonUI::Popups::Popup {
 public:
  static constexpr const char* ClassName = "AppUpdate";
  static constexpr const char* kText =
      "Version <color=#00FFFD><u>1.0</u></color> is here! \nUpdate now for new features and improvements.";

  engine::Ref<engine::Button> BtnUpdate;
  engine::Ref<engine::Button> BtnRemindLater;
  engine::Ref<engine::Text> TextUpdate;

  void SetUpdatePopup(bool forced);
  void Init() override;

  // Registers the template "Popups/AppUpdate".
  static void RegisterTemplate();
};

}  // namespace Tobrel::Demo
