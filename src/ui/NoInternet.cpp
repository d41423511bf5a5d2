/*
 * Shows a short message with one button and keeps input off while the popup is opening. Open
 * passes the menu manager two callbacks, one that restores input and one that runs the caller's
 * onClosed, and then writes the texts. OpenNoAds only chooses which pair of texts to pass on.
 */
#include "src/ui/NoInternet.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/NetworkData.h"
#include "src/common/StaticData.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

void NoInternet::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(root, "Panel/ContinueBtn");
  if (!HeaderTxt) HeaderTxt = UiBuild::Find<engine::Text>(root, "Panel/Header");
  if (!InfoTxt) InfoTxt = UiBuild::Find<engine::Text>(root, "Panel/Body");
  if (!ContinueTxt) ContinueTxt = UiBuild::Find<engine::Text>(root, "Panel/ContinueBtn/Label");
}

void NoInternet::OnEnable() {
  InterfaceData::SetEvents(ContinueBtn.get(), [this] {
    MenuFlow::Sound("ButtonClick");
    Close();
  });
}

void NoInternet::SetData(const std::string& header, const std::string& info) {
  InterfaceData::SetTexts(HeaderTxt.get(), header);
  InterfaceData::SetTexts(InfoTxt.get(), info);
}

bool NoInternet::Open(const std::string& header, const std::string& info, std::function<void()> onClosed) {
  MenuFlow::SetInput(false);
  MenuManager* menu = MenuFlow::Menu();
  NoInternet* popup = menu ? menu->ShowPopup<NoInternet>([] { MenuFlow::SetInput(true); },
                                                         [onClosed](EPopupResult) {
                                                           // The default argument is an empty function, and
                                                           // calling an empty std::function throws, hence the
                                                           // test.
                                                           if (onClosed) onClosed();
                                                         })
                           : nullptr;
  // Reached both without a menu manager and when no popup was made. Input is restored here because
  // the opened callback cannot be relied on, and onClosed is not run, so the caller must act on
  // the false result.
  if (!popup) {
    MenuFlow::SetInput(true);
    return false;
  }
  // Written after the popup exists, since SetData needs the references that Init finds; it
  // replaces the template's default texts.
  popup->SetData(header, info);
  return true;
}

bool NoInternet::OpenNoAds(std::function<void()> onClosed) {
  if (NetworkData::IsInternetConnection())
    return Open(StaticData::NO_ADS, StaticData::NO_ADS_MESSAGE, std::move(onClosed));
  return Open(StaticData::NO_INTERNET, StaticData::NO_INTERNET_MESSAGE, std::move(onClosed));
}

void NoInternet::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = StaticData::NO_INTERNET;
  layout.body = StaticData::NO_INTERNET_MESSAGE;
  MenuPopupTemplate::Register<NoInternet>(layout, &MenuPopupTemplate::MessageContent);
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
