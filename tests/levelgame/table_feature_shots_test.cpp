// Pictures of the feature levels for a person to look at: with FENNICK_LEVEL_SHOTS set to a folder,
// levels 21 to 40 are laid out with the software renderer and written there as level_NN.png.
// Without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/Presentation.h"
#include "engine/render/RenderSystem.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/startup/GameComposition.h"
#include "src/startup/SessionObjects.h"
#include "turn_world.h"

namespace {

TEST(LevelShots, WritesEveryFeatureLevel) {
  const char* dir = std::getenv("FENNICK_LEVEL_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set FENNICK_LEVEL_SHOTS to a folder to write the pictures";
  std::filesystem::create_directories(dir);
  for (int level = 21; level <= 40; ++level) {
    auto world = std::make_unique<levelflow_test::World>();
    engine::StopPresentation(world->host().engine());
    ASSERT_TRUE(engine::StartPresentation(world->host().engine(), engine::PresentationMode::Headless, 540, 960));
    GameComposition::Compose();
    EnsureSessionObjects();
    world->PlayerAtLevel(level);
    LevelAutoPlayer player([&] { world->host().RunFrames(1); });
    ASSERT_TRUE(player.Load(LevelScene::kSceneName, 2400)) << level;
    world->host().RunFrames(30);
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.png", level);
    EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot((std::filesystem::path(dir) / name).string()));
  }
}

}  // namespace
