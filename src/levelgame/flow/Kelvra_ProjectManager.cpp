#include "src/levelgame/flow/Kelvra_ProjectManager.h"

#include "engine/render/Screen.h"

void Kelvra_ProjectManager::Start() { engine::Screen::SetNeverSleep(true); }

// Leaving the level lets the display sleep again.
void Kelvra_ProjectManager::OnDestroy() { engine::Screen::SetNeverSleep(false); }
