/*
 * Shows the failed-purchase message with a Continue button that closes it. Init collects the
 * references, while OnEnable and OnDisable add and remove the click listener. Open sets no
 * callbacks, so closing the window triggers nothing on behalf of the purchase.
 */
#include "src/ui/PurchaseFail.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

bool PurchaseFail::Open() {
  MenuManager* menu = MenuFlow::Menu();
  // A null popup pointer turns into false, as does a missing menu.
  return menu && menu->ShowPopup<PurchaseFail>();
}

void PurchaseFail::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // References set beforehand are kept; the search fills the empty ones.
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(root, "Panel/ContinueBtn");
  if (!HeaderTxt) HeaderTxt = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!InfoTxt) InfoTxt = UiBuild::Find<engine::Text>(root, "Panel/Body");
  if (!ContinueTxt) ContinueTxt = UiBuild::Find<engine::Text>(root, "Panel/ContinueBtn/Label");
}

void PurchaseFail::OnEnable() {
  if (engine::Button* button = ContinueBtn.get())
    button->onClick.AddListener(this, [this] {
      MenuFlow::Sound("ButtonClick");
      Close();
    });
}

void PurchaseFail::OnDisable() {
  // Removes what OnEnable added, so disabling and enabling again does not stack listeners.
  if (engine::Button* button = ContinueBtn.get()) button->onClick.RemoveListeners(this);
  Popup::OnDisable();
}

void PurchaseFail::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = "Purchase Failed";
  layout.body = "The purchase did not go through. Please try again later.";
  MenuPopupTemplate::Register<PurchaseFail>(layout, &MenuPopupTemplate::MessageContent);
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
