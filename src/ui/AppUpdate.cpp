/*
 * Shows the update prompt in a forced or an optional form. RegisterTemplate builds the panel, Init
 * finds its controls by path, and SetUpdatePopup then switches the ways out on or off, so it needs
 * Init to have run.
 */
#include "src/ui/AppUpdate.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Demo {

void AppUpdate::SetUpdatePopup(bool forced) {
  LogData::Log(std::string("Is Force Update : ") + (forced ? "True" : "False"));
  // The three ways past the prompt change together; leaving one on would let the player skip a
  // forced update.
  IsBackBtnEnabled = !forced;
  if (closeButton) closeButton->gameObject().SetActive(!forced);
  if (BtnRemindLater) BtnRemindLater->gameObject().SetActive(!forced);
  InterfaceData::SetTexts(TextUpdate.get(), kText);
}

void AppUpdate::Init() {
  Popup::Init();
  // Only empty references are looked up, so ones already set are kept. The paths must match the
  // names given in RegisterTemplate.
  if (!BtnUpdate) BtnUpdate = UiBuild::Find<engine::Button>(transform(), "Panel/BtnUpdate");
  if (!BtnRemindLater) BtnRemindLater = UiBuild::Find<engine::Button>(transform(), "Panel/BtnRemindLater");
  if (!TextUpdate) TextUpdate = UiBuild::Find<engine::Text>(transform(), "Panel/TextUpdate");
}

void AppUpdate::RegisterTemplate() {
  Scripts::CommonUI::PopupLayout layout;
  layout.panelSize = {900, 900};
  layout.header = "Update Available";
  MenuPopupTemplate::Register<AppUpdate>(layout, [](engine::Transform& panel) {
    UiBuild::Label(panel, "TextUpdate", kText, 46, {0, 100}, {800, 300}, engine::Color::black());
    UiBuild::TextButton(panel, "BtnUpdate", "Update", {0, -170}, {520, 140}, engine::Color::FromBytes(46, 139, 87));
    UiBuild::TextButton(panel, "BtnRemindLater", "Later", {0, -340}, {520, 120},
                        engine::Color::FromBytes(120, 120, 120));
  });
}

}  // namespace Tobrel::Demo
