#pragma once
// Small shared steps of the menu popups and the map: sounds, the input gate, level texts.
#include <functional>
#include <string>
#include <string_view>

namespace Tobrel {
class ProcessConfig;
}
namespace Tobrel::Scripts::CommonUI {
class MenuManager;
}

namespace MenuFlow {

void Sound(std::string_view name);
void OneShot(std::string_view name);
// Through the input controller when there is one (it logs), else the gate alone.
void SetInput(bool on);
// "07" for 7: the two-digit level text of the analytics events.
std::string TwoDigits(int value);
// Level descriptions held by the save owner (0 without one).
int LevelCount();
// The current level index clamped to 1 .. levels + 1 (1 without levels).
int ClampedLevelIndex();
// Every shipped level is done: the current index is past the last level.
bool AllLevelsDone();
// Opens the store by name with a close callback, recording OPEN_PURCHASE_STORE with the placement,
// the level, the lives and the coins.
void OpenStore(const char* placement, std::function<void()> onClosed);
Tobrel::Scripts::CommonUI::MenuManager* Menu();
Tobrel::ProcessConfig* Process();

}  // namespace MenuFlow
