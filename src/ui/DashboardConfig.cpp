/*
 * Start resets the per-visit advert count and restores queued rewards, while the two button
 * handlers open their popups through the menu manager. Awake and OnDestroy maintain the shared
 * instance through which DashboardUI reaches the settings handler.
 */
#include "src/ui/DashboardConfig.h"

#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/services/FirebaseConfig.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MessagePopup.h"

namespace Tobrel::Scripts::CommonUI {

void DashboardConfig::Awake() { instance_ = this; }

void DashboardConfig::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void DashboardConfig::Start() {
  // A single pointer drives the desktop build: there is no multi-touch to switch off.
  if (FirebaseConfig* config = FirebaseConfig::Instance()) config->ExtraShotsAdUseCount = 0;
  ServerDataExtension::RestoreQueueRewards();
}

void DashboardConfig::OnSettingBtnClick() {
  // Checked before the analytics event, so a tap refused during a running process is not counted
  // as a settings visit.
  if (ProcessConfig::InProcess(false)) return;
  AnalyticsHelper::TriggerAnalyticsEvent("on_settings_btn");
  if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopupByName("Setting");
}

void DashboardConfig::OnMessageBtnClick() {
  if (ProcessConfig::InProcess(false)) return;
  if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<Popups::MessagePopup>();
}

}  // namespace Tobrel::Scripts::CommonUI
