/*
 * Connects the map's buttons to their actions. Start writes the current level on the Play button
 * and sets the click handlers; Play goes on to OnLevelBtnClicked, which picks the popup, and
 * settings are passed to DashboardConfig. ExceptionRaise stands apart and turns a popup's answer
 * into one of two callbacks.
 */
#include "src/ui/DashboardUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/DashboardConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuOver.h"
#include "src/ui/MenuPlay.h"

namespace Tobrel::Scripts::CommonUI {

void DashboardUI::Awake() {
  // The first instance keeps the slot, unlike DashboardConfig, where the latest to wake takes it.
  if (!instance_) instance_ = this;
}

void DashboardUI::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void DashboardUI::Start() {
  InterfaceData::SetTexts(PlayBtnText.get(), std::string(StaticData::LevelText) + " " +
                                                 std::to_string(ServerDataExtension::CurrentLevelIndex()));
  InterfaceData::SetEvents(SettingBtn.get(), [] {
    MenuFlow::Sound("ButtonClick");
    if (DashboardConfig* config = DashboardConfig::Instance()) config->OnSettingBtnClick();
  });
  InterfaceData::SetEvents(PlayBtn.get(), [this] {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::PLAY_BTN_CLICKED);
    OnLevelBtnClicked();
  });
  InterfaceData::SetEvents(PlayerVsPlayerBtn.get(), [] {
    if (ProcessConfig* process = MenuFlow::Process()) process->StartPvsPScene();
  });
}

void DashboardUI::OnLevelBtnClicked() {
  if (ProcessConfig::InProcess(false)) return;
  MenuManager* menu = MenuFlow::Menu();
  if (!menu) return;
  // Tested before the level popup, since there is no further level to start once all are done.
  if (MenuFlow::AllLevelsDone()) {
    menu->ShowPopup<Popups::MenuOver>();
    return;
  }
  // One level start popup at a time, whoever opened the first.
  if (menu->GetPopupOpened<Popups::MenuPlay>()) return;
  MenuFlow::Sound("ButtonClick");
  menu->ShowPopup<Popups::MenuPlay>();
}

void DashboardUI::ExceptionRaise(std::function<void()> tryAgain, std::function<void()> close) {
  MenuManager* menu = MenuFlow::Menu();
  if (!menu) return;
  // The callbacks are captured by value because the answer can come after this method has
  // returned. Any result other than Yes counts as closing, and either callback may be empty.
  menu->ShowPopupByName("NoInternet", {}, [tryAgain, close](Popups::EPopupResult result) {
    if (result == Popups::EPopupResult::Yes) {
      if (tryAgain) tryAgain();
    } else if (close) {
      close();
    }
  });
}

}  // namespace Tobrel::Scripts::CommonUI
