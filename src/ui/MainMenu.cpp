/*
 * Wires the two menu buttons at start and lets a developer type a level number. Start fills the
 * input field with the stored level index, and UpdateCurrentLevel goes the other way, from field
 * to storage.
 */
#include "src/ui/MainMenu.h"

#include <algorithm>
#include <charconv>

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "src/common/EventCode.h"
#include "src/common/Extends.h"
#include "src/common/InterfaceData.h"
#include "src/common/LogData.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/Setting.h"

namespace Tobrel::Scripts::CommonUI {

void MainMenu::Start() {
  InterfaceData::SetEvents(playButton.get(), [] {
    if (ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
  });
  InterfaceData::SetEvents(settingButton.get(), [] {
    // A tap during a running process is dropped before the analytics event, so such taps are not
    // counted.
    if (ProcessConfig::InProcess(false)) return;
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::SETTING_CLICKED);
    if (MenuManager* menu = MenuFlow::Menu()) menu->ShowPopup<Popups::Setting>();
  });
  LogData::Log("Level = " + std::to_string(engine::SettingsStore::Current().GetInt("Level", 1)));
  if (engine::InputField* field = LoadingLevelText.get())
    field->SetText(std::to_string(ServerDataExtension::CurrentLevelIndex()));
}

void MainMenu::UpdateCurrentLevel() {
  if (!Veskato::Extends::IsLevelEditor()) {
    engine::Log::Warning("[MainMenu] UpdateCurrentLevel is a developer control.");
    return;
  }
  engine::InputField* field = LoadingLevelText.get();
  if (!field) return;
  const std::string& text = field->text();
  int level = 0;
  // Parses leading digits only: "12abc" gives 12, while empty text, plain letters or a number too
  // large for int set an error and leave the level unchanged. Parsed values are then clamped, so
  // 250 becomes 100 and -5 becomes 1.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  (void)end;
  if (error != std::errc()) return;
  ServerDataExtension::SetLevelIndex(std::clamp(level, 1, kMaxLevel));
  field->SetText(std::to_string(ServerDataExtension::CurrentLevelIndex()));
}

}  // namespace Tobrel::Scripts::CommonUI
