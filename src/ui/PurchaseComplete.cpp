/*
 * Tells the player that a purchase went through and ties the reward queue to the window's life.
 * Open hands over two callbacks: one clears the purchasing flag, the other applies the queued
 * rewards. Continue closes without an action of its own, because an action would replace the
 * callback that applies the rewards.
 */
#include "src/ui/PurchaseComplete.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

bool PurchaseComplete::Open() {
  MenuManager* menu = MenuFlow::Menu();
  PurchaseComplete* popup =
      menu ? menu->ShowPopup<PurchaseComplete>([] { ProcessConfig::IsPurchasing = false; },
                                               [](EPopupResult) { ServerDataExtension::RestoreQueueRewards(); })
           : nullptr;
  if (!popup) {
    // No window to show it in: the rewards are not kept waiting.
    ProcessConfig::IsPurchasing = false;
    ServerDataExtension::RestoreQueueRewards();
  }
  // False means the rewards were already applied above, so the caller must not apply them again.
  return popup != nullptr;
}

void PurchaseComplete::Init() {
  Popup::Init();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(transform(), "Panel/ContinueBtn");
}

void PurchaseComplete::OnEnable() {
  if (engine::Button* button = ContinueBtn.get())
    button->onClick.AddListener(this, [this] {
      MenuFlow::Sound("ButtonClick");
      Close();
    });
}

void PurchaseComplete::OnDisable() {
  // Pairs with OnEnable: without it a second enable would add a second listener, and one tap would
  // play the sound twice.
  if (engine::Button* button = ContinueBtn.get()) button->onClick.RemoveListeners(this);
  Popup::OnDisable();
}

void PurchaseComplete::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = "Purchase Complete";
  layout.body = "Thank you! Your rewards are on their way.";
  MenuPopupTemplate::Register<PurchaseComplete>(layout, &MenuPopupTemplate::MessageContent);
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
