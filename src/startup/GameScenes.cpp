#include "src/startup/GameScenes.h"

#include "engine/core/Core.h"
#include "src/startup/DevStartScreen.h"

void RegisterGameScenes() {
  auto& scenes = engine::Engine::Current().scenes();
  // Developer start screen.
  scenes.Register("main", [] { BuildDevStartScreen(); });
}
