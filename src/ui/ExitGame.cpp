/*
 * Asks whether to leave and acts on the answer at once, without waiting for the popup to close.
 * Init finds the buttons and routes the close button to No, while OnEnable and OnDisable attach
 * and detach the listeners. Where Yes leads depends on the active scene. ResultName, which turns a
 * result into log text, also serves the Confirmation popup.
 */
#include "src/ui/ExitGame.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

const char* ResultName(EPopupResult result) {
  switch (result) {
    case EPopupResult::Yes:
      return "Yes";
    case EPopupResult::No:
      return "No";
    case EPopupResult::Continue:
      return "Continue";
    case EPopupResult::Cancel:
      return "Cancel";
  }
  // Reached only by a value outside the four named results, so the function returns a valid string
  // for any input.
  return "Yes";
}

void ExitGame::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!ContinueBtn) ContinueBtn = UiBuild::Find<engine::Button>(root, "Panel/ContinueBtn");
  if (!ExitBtn) ExitBtn = UiBuild::Find<engine::Button>(root, "Panel/ExitBtn");
  // The close button answers No instead of closing by itself, so a tap closes once.
  InterfaceData::SetEvents(closeButton.get(), [this] { No(); });
}

void ExitGame::OnEnable() {
  if (engine::Button* b = ContinueBtn.get()) b->onClick.AddListener(this, [this] { No(); });
  if (engine::Button* b = ExitBtn.get()) b->onClick.AddListener(this, [this] { Yes(); });
}

void ExitGame::OnDisable() {
  // Removes only what this popup added, so the next OnEnable starts with one listener per button.
  if (engine::Button* b = ContinueBtn.get()) b->onClick.RemoveListeners(this);
  if (engine::Button* b = ExitBtn.get()) b->onClick.RemoveListeners(this);
  Popup::OnDisable();
}

void ExitGame::No() {
  // Later taps during the closing animation end here, so the sound and log line come once per
  // answer.
  if (IsClosing()) return;
  engine::Log::Info(std::string("exit No button click ") + ResultName(result));
  Close();
  MenuFlow::Sound("ButtonClick");
}

void ExitGame::Yes() {
  if (IsClosing()) return;
  MenuFlow::Sound("ButtonClick");
  // Inside a level, leaving means going back to the map; in any other scene it quits the
  // application.
  if (engine::Engine::Current().scenes().activeScene().name == "game") {
    if (ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
  } else {
    engine::Engine::Current().Quit();
  }
  engine::Log::Info(std::string("exit Yes button click ") + ResultName(result));
  Close();
}

void ExitGame::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = "Exit Game";
  layout.body = "Do you really want to leave?";
  MenuPopupTemplate::Register<ExitGame>(layout, [](engine::Transform& panel) {
    // The body text comes from the layout, so it is recoloured and moved only if it was built.
    if (auto* body = UiBuild::Find<engine::Text>(panel, "Body")) {
      body->color = engine::Color::FromBytes(40, 40, 60);
      UiBuild::Rect(&body->gameObject()).SetAnchoredPosition({0, 80});
      UiBuild::Rect(&body->gameObject()).SetSizeDelta({800, 250});
    }
    // The child names must match the paths in Init, or the buttons stay unset and get no
    // listeners.
    UiBuild::TextButton(panel, "ContinueBtn", "Continue", {-200, -240}, {360, 140},
                        engine::Color::FromBytes(46, 139, 87));
    UiBuild::TextButton(panel, "ExitBtn", "Exit", {200, -240}, {360, 140}, engine::Color::FromBytes(190, 60, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
