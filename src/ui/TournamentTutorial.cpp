/*
 * Introduces the star tournament in a popup laid out by a registered template, whose node names
 * Init relies on to find the button; whichever button closes the popup also hands on the caller's
 * action.
 */
#include "src/ui/TournamentTutorial.h"

#include "engine/ui/Button.h"
#include "src/common/InterfaceData.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI {

void TournamentTutorial::Init() {
  Popups::Popup::Init();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(transform(), "Panel/ContinueBtn");
}

// The action is copied into both handlers, so it can still run long after this call returns.
// ContinueBtn is looked up in Init, which therefore has to come first.
void TournamentTutorial::SetData(std::function<void()> action) {
  auto close = [this, action] { Close(action); };
  InterfaceData::SetEvents(ContinueBtn.get(), close);
  InterfaceData::SetEvents(closeButton.get(), close);
}

void TournamentTutorial::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 1000};
  layout.header = "STAR RUSH";
  MenuPopupTemplate::Register<TournamentTutorial>(layout, [](engine::Transform& panel) {
    UiBuild::Icon(panel, "StarIcon", "Star", {0, 180}, {220, 220}, engine::Color::FromBytes(255, 210, 0));
    UiBuild::Label(panel, "Info", "Win levels, collect stars and climb the leaderboard!", 46, {0, -40}, {780, 200},
                   engine::Color::FromBytes(40, 40, 60));
    UiBuild::TextButton(panel, "ContinueBtn", "Continue", {0, -300}, {520, 150}, engine::Color::FromBytes(46, 139, 87));
  });
}

}  // namespace Tobrel::Scripts::CommonUI
