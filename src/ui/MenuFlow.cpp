/*
 * Gives popups and the map one way to play sounds, switch input, read level numbers and open the
 * store. Hooks and singletons are looked up on each call, so a missing sound hook, input
 * controller or save owner leads to a fallback instead of a null access. Nothing is cached here.
 */
#include "src/ui/MenuFlow.h"

#include <algorithm>
#include <cstdio>

#include "src/common/EventCode.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/Store.h"

namespace MenuFlow {

void Sound(std::string_view name) {
  if (PopupHooks::PlaySound) PopupHooks::PlaySound(name);
}

// Two fallbacks in a row: without the one-shot hook the name goes to Sound, which stays silent
// when its own hook is unset.
void OneShot(std::string_view name) {
  if (LevelFlowHooks::PlayOneShot) {
    LevelFlowHooks::PlayOneShot(name);
  } else {
    Sound(name);
  }
}

void SetInput(bool on) {
  if (InputController* input = InputController::Instance()) {
    on ? input->EnableInput() : input->DisableInput();
  } else {
    InputController::CanInput = on;
  }
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

int LevelCount() {
  auto* owner = Tobrel::UserDataHandle::Instance();
  return owner ? static_cast<int>(owner->Level.size()) : 0;
}

int ClampedLevelIndex() {
  const int levels = LevelCount();
  // The inner max keeps the upper bound from dropping below 1, which std::clamp requires. With 20
  // levels, index 25 becomes 21 and index 0 becomes 1.
  return std::clamp(ServerDataExtension::CurrentLevelIndex(), 1, std::max(1, levels + 1));
}

// Indexes start at 1, so with 20 levels 20 is still playable and 21 means done.
bool AllLevelsDone() { return ServerDataExtension::CurrentLevelIndex() > LevelCount(); }

void OpenStore(const char* placement, std::function<void()> onClosed) {
  Veskato::Scripts::CommonUI::Popups::Store::Open(std::move(onClosed));
  AnalyticsHelper::TriggerAnalyticsEvent(
      EVENT_CODE::OPEN_PURCHASE_STORE,
      {{EVENT_CODE::PLACEMENT, placement},
       {EVENT_CODE::LEVEL_INDEX, AnalyticsHelper::ToText(ServerDataExtension::CurrentLevelIndex())},
       {"TOTAL_LIFE", AnalyticsHelper::ToText(ServerDataExtension::GetCurrentLives())},
       {"TOTAL_COIN", AnalyticsHelper::ToText(ServerDataExtension::GetTotalCoins())}});
}

Tobrel::Scripts::CommonUI::MenuManager* Menu() { return Tobrel::Scripts::CommonUI::MenuManager::Instance(); }

Tobrel::ProcessConfig* Process() { return Tobrel::ProcessConfig::Instance(); }

}  // namespace MenuFlow
