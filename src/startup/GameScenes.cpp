#include "src/startup/GameScenes.h"

#include "engine/core/Core.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/poolgame/PoolScene.h"
#include "src/startup/DevStartScreen.h"
#include "src/startup/GameServices.h"
#include "src/startup/LaunchScene.h"
#include "src/ui/map/MapScene.h"

void RegisterGameScenes() {
  auto& scenes = engine::Engine::Current().scenes();
  // Developer start screen.
  scenes.Register("main", [] {
    EnsureGameServices();
    BuildDevStartScreen();
  });
  // Launch sequence, then the level map with its dashboard.
  scenes.Register(LaunchScene::kSceneName, [] { LaunchScene::Build(); });
  scenes.Register(MapScene::kSceneName, [] { MapScene::Build(); });
  // Started straight from the developer screen, the level still gets the long-lived objects.
  scenes.Register(LevelScene::kSceneName, [] {
    EnsureGameServices();
    LevelScene::Build();
  });
  // Eight-ball against the computer.
  scenes.Register(PoolScene::kSceneName, [] {
    EnsureGameServices();
    PoolScene::Build();
  });
}
