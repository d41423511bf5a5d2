/*
 * Turns a tap into one answer and carries it out. Init finds the buttons, OnEnable and OnDisable
 * attach and detach their listeners, and the taps end in No or Yes. Yes defers its work: the popup
 * closes first, the close callback asks for the interstitial, and the interstitial's callback
 * reports the quit and goes to the map. RegisterTemplate builds the panel with the child names
 * Init looks up.
 */
#include "src/ui/Confirmation.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/common/EventCode.h"
#include "src/common/InterfaceData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/ExitGame.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

void Confirmation::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  // A reference that is already set is kept; the path is searched just for an empty one.
  if (!yesButton) yesButton = UiBuild::Find<engine::Button>(root, "Panel/YesBtn");
  if (!PlayOnButton) PlayOnButton = UiBuild::Find<engine::Button>(root, "Panel/PlayOnBtn");
  // The close button answers No instead of closing by itself, so a tap closes once.
  InterfaceData::SetEvents(closeButton.get(), [this] { No(); });
}

void Confirmation::OnEnable() {
  if (engine::Button* b = yesButton.get()) b->onClick.AddListener(this, [this] { Yes(); });
  if (engine::Button* b = PlayOnButton.get()) b->onClick.AddListener(this, [this] { No(); });
}

void Confirmation::OnDisable() {
  // Listeners are keyed by this, so other owners' listeners on the same buttons stay, and
  // switching the popup off and on does not stack a second set.
  if (engine::Button* b = yesButton.get()) b->onClick.RemoveListeners(this);
  if (engine::Button* b = PlayOnButton.get()) b->onClick.RemoveListeners(this);
  Popup::OnDisable();
}

void Confirmation::No() {
  // quitting_ also blocks No, so a quit that has begun cannot be answered a second way.
  if (IsClosing() || quitting_) return;
  result = EPopupResult::No;
  MenuFlow::Sound("ButtonClick");
  engine::Log::Info(std::string("confirmation No button click ") + ResultName(result));
  Close();
}

void Confirmation::Yes() {
  if (IsClosing() || quitting_) return;
  if (ServerDataExtension::GetCurrentLives() == 0)
    AnalyticsHelper::TriggerAnalyticsEvent(
        EVENT_CODE::LIFE_EMPTY,
        {{"level_index", AnalyticsHelper::ToText(ServerDataExtension::CurrentLevelIndex())}, {"total_lives", "0"}});
  result = EPopupResult::Yes;
  engine::Log::Info(std::string("confirmation Yes button click ") + ResultName(result));
  // Set before Close so that an answer arriving while Close runs is turned away. It returns to
  // false below only when no close began.
  quitting_ = true;
  // Neither nested callback captures this, so the quit can finish without touching the popup after
  // it has closed.
  Close([] {
    AdvertFrontDoor::Current().ShowInterstitial(
        [] {
          const std::string level = MenuFlow::TwoDigits(ServerDataExtension::CurrentLevelIndex());
          AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::ON_LEVEL_QUIT, {{EVENT_CODE::LEVEL_INDEX, level}});
          // The quit is reported twice: under the plain event name, and under a name ending in the
          // level text, so one level can be counted by name alone.
          AnalyticsHelper::TriggerAnalyticsEvent(std::string(EVENT_CODE::ON_LEVEL_QUIT) + "_" + level,
                                                 {{EVENT_CODE::LEVEL_INDEX, level}});
          if (ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
        },
        "INTERSTITIAL_ON_LEVEL_QUIT");
  });
  // A close dropped while the game is busy leaves the question open for the next tap.
  if (!IsClosing()) quitting_ = false;
  MenuFlow::Sound("ButtonClick");
}

void Confirmation::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {900, 800};
  layout.header = "Leave Level?";
  layout.body = "Your progress in this level will be lost.";
  MenuPopupTemplate::Register<Confirmation>(layout, [](engine::Transform& panel) {
    if (auto* body = UiBuild::Find<engine::Text>(panel, "Body")) {
      body->color = engine::Color::FromBytes(40, 40, 60);
      UiBuild::Rect(&body->gameObject()).SetAnchoredPosition({0, 80});
      UiBuild::Rect(&body->gameObject()).SetSizeDelta({800, 250});
    }
    // Positions 400 apart with widths of 360 leave a gap of 40 between the two buttons.
    UiBuild::TextButton(panel, "PlayOnBtn", "Play On", {-200, -240}, {360, 140}, engine::Color::FromBytes(46, 139, 87));
    UiBuild::TextButton(panel, "YesBtn", "Leave", {200, -240}, {360, 140}, engine::Color::FromBytes(190, 60, 60));
  });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
