/*
 * Builds a text panel with a single button and closes the popup when that is tapped.
 * RegisterTemplate creates the button under the name that Init later looks up, so the two must
 * change together.
 */
#include "src/ui/MenuOver.h"

#include "engine/ui/Button.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

void MenuOver::Init() {
  Popup::Init();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(transform(), "Panel/ContinueBtn");
  if (engine::Button* button = ContinueBtn.get()) {
    // The listener is added once, at set-up, and stays for the popup's lifetime.
    button->onClick.AddListener(this, [this] {
      MenuFlow::Sound("ButtonClick");
      Close();
    });
  }
}

void MenuOver::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = "Well Done!";
  MenuPopupTemplate::Register<MenuOver>(layout, [](engine::Transform& panel) {
    UiBuild::Label(panel, "Info", kText, 48, {0, 60}, {800, 260}, engine::Color::FromBytes(40, 40, 60));
    UiBuild::TextButton(panel, "ContinueBtn", "Continue", {0, -240}, {520, 150}, engine::Color::FromBytes(46, 139, 87));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
