// The whole road headless, offline, from a fresh data folder: the launch, Play, the map and the
// level start popup the dashboard opens, level 1 won with the pointer (the cue turns to the ball
// by itself on the early levels; a pull on the power stick pots it), the win popup's map button,
// the map with level 2 open, the record saved; then a second engine on the same folder.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "FlowWorld.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/common/TimeHelper.h"
#include "src/services/ads/AdvertFrontDoor.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPlay.h"
#include "src/ui/MenuWin.h"
#include "src/ui/map/LevelPin.h"
#include "src/ui/map/MapManager.h"
#include "support/BackendServer.h"

namespace {

using flowtest::FlowWorld;
using Tobrel::Scripts::Map::LevelPin;
using Tobrel::Scripts::Map::MapManager;

LevelPin* Pin(int number) {
  auto* go = engine::FindByPath("MapCanvas/Map/Content/Levels/Level_" + std::to_string(number));
  return go ? go->GetComponent<LevelPin>() : nullptr;
}

// Launch to the map: returns once the dashboard has opened the level start popup. `afterLoad`
// runs once the launch scene is built, before its sequence starts.
void LaunchToMap(FlowWorld& world, const std::function<void()>& afterLoad = {}) {
  GameLaunchHandle::AutoEnter = false;
  world.Load("launch");
  if (afterLoad) afterLoad();
  ASSERT_TRUE(world.RunUntil(
      [] {
        auto* launch = GameLaunchHandle::Instance();
        return launch && launch->UserControlBtn && launch->UserControlBtn->activeInHierarchy() &&
               InputController::CanInput;
      },
      1200));
  ASSERT_TRUE(world.Tap("LaunchCanvas/UserControlBtn/PlayBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("MenuPlay"); }, 300));
  world.FinishOpening();
  ASSERT_EQ(world.Scene(), "map");
  ASSERT_TRUE(world.RunUntil([] { return MapManager::Instance() && MapManager::Instance()->AvatarArrived(); }, 120));
}

// From the level start popup: level 1 played and won (the cue turns to the ball by itself; a
// pull on the power stick pots it). `beforeShot` runs once the table is ready. Returns the open
// win popup.
Tobrel::Scripts::CommonUI::Popups::MenuWin* PlayAndWinLevelOne(FlowWorld& world,
                                                               const std::function<void()>& beforeShot = {}) {
  if (!world.Tap("Popups/MenuPlay/Panel/PlayBtn")) return nullptr;
  const bool ready = world.RunUntil(
      [&] {
        auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
        auto* power = Kelvra_PowerHandle::Instance();
        return world.Scene() == "game" && level && level->is_game_configure && power && power->IsOpen &&
               InputController::CanInput && Tobrel::Scripts::CommonUI::MenuManager::Count() == 0;
      },
      1200);
  if (!ready) return nullptr;
  world.PlayLevelToWin(beforeShot);
  if (!world.IsOpen("MenuWin")) return nullptr;
  return Tobrel::Scripts::CommonUI::MenuManager::Instance()
      ->GetPopupOpened<Tobrel::Scripts::CommonUI::Popups::MenuWin>();
}

TEST(Scenario, FreshFolderThroughLevelOneAndBackAfterARestart) {
  testsupport::TempDir data("fennick-flow-scenario");
  testsupport::TempDir identity("fennick-flow-scenario-id");
  flowtest::FlowOptions options;
  options.dataDir = data.str();
  options.identityFile = (identity.path() / "device-id").string();

  int coins = 0;
  int score = 0;
  {
    FlowWorld world(options);
    LaunchToMap(world);
    EXPECT_FALSE(Pin(1)->isLocked);
    EXPECT_TRUE(Pin(2)->isLocked);
    coins = ServerDataExtension::GetTotalCoins();
    const int lives = ServerDataExtension::GetCurrentLives();

    auto* win = PlayAndWinLevelOne(world, [&] {
      EXPECT_EQ(Kelvra_LevelHandler::Instance()->CurrentTableData->LevelIndex, 1);
      EXPECT_EQ(ServerDataExtension::GetCurrentLives(), lives - 1);  // the level's life
    });
    ASSERT_NE(win, nullptr) << "level 1 was not won";
    score = win->TempScore;
    EXPECT_GT(score, 0);
    EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
    EXPECT_EQ(ServerDataExtension::GetCurrentLives(), lives);  // a won level gives its life back

    ASSERT_TRUE(world.RunUntil([&] { return win->IsCounting(); }, 600));
    world.RunSeconds(0.5f);
    ASSERT_TRUE(world.Tap("Popups/MenuWin/Panel/Buttons/MapBtn"));
    ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map" && MapManager::Instance(); }, 300));
    world.host().RunFrames(2);
    EXPECT_FALSE(Pin(2)->isLocked);
    EXPECT_TRUE(Pin(3)->isLocked);
    ASSERT_TRUE(world.RunUntil([] { return MapManager::Instance()->AvatarArrived(); }, 120));

    auto saved = world.SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 2);
    EXPECT_EQ(saved->CurrentData.TotalCoins, ServerDataExtension::GetTotalCoins());
    ASSERT_EQ(saved->CurrentData.LevelProgressData.size(), 1u);
    EXPECT_EQ(saved->CurrentData.LevelProgressData[0].LevelIndex, 1);
    EXPECT_EQ(saved->CurrentData.LevelProgressData[0].Score, score);
    coins = saved->CurrentData.TotalCoins;
  }
  {
    // A restart of the engine on the same folder.
    FlowWorld world(options);
    LaunchToMap(world);
    EXPECT_FALSE(Pin(2)->isLocked);
    EXPECT_TRUE(Pin(3)->isLocked);
    EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), coins);
    EXPECT_EQ(ServerDataExtension::GetLevelScore(1), score);
    auto* popup = Tobrel::Scripts::CommonUI::MenuManager::Instance()
                      ->GetPopupOpened<Tobrel::Scripts::CommonUI::Popups::MenuPlay>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderTxt->text, "Level 2");
    auto saved = world.SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 2);
  }
}

// Online, a won level saves several times in one frame while the first upload is in flight: the
// backend then receives the latest state too, with the next level and the level's score.
TEST(Scenario, WonLevelUploadCarriesTheNextLevelAndTheScore) {
  testsupport::BackendServer server;
  flowtest::FlowOptions options;
  options.online = true;
  FlowWorld world(options);
  LaunchToMap(world, [&] {
    ServerDataConfig* backend = ServerDataConfig::Instance();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->UseBackend({server.BaseUrl(), ""}));
  });
  server.ClearRequests();
  auto* win = PlayAndWinLevelOne(world);
  ASSERT_NE(win, nullptr) << "level 1 was not won";
  const int score = win->TempScore;
  ASSERT_GT(score, 0);

  auto lastUpload = [&]() -> std::optional<ServerData> {
    auto uploads = server.RequestsTo("/users/updateUserData");
    if (uploads.empty()) return std::nullopt;
    return RecordJson::ReadServerData(uploads.back().Field("gameData").value_or(""));
  };
  auto* owner = Tobrel::UserDataHandle::Instance();
  for (int i = 0; i < 600; ++i) {
    auto last = lastUpload();
    if (last && last->CurrentData.CurrentLevelIndex == 2 && !last->CurrentData.LevelProgressData.empty() &&
        !owner->IsUpdateDataRequest)
      break;
    world.host().RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  auto last = lastUpload();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->CurrentData.CurrentLevelIndex, 2);
  ASSERT_EQ(last->CurrentData.LevelProgressData.size(), 1u);
  EXPECT_EQ(last->CurrentData.LevelProgressData[0].LevelIndex, 1);
  EXPECT_EQ(last->CurrentData.LevelProgressData[0].Score, score);
  EXPECT_EQ(last->CurrentData.TotalLives, ServerDataExtension::GetCurrentLives());
}

}  // namespace

namespace {

// The shipped advert service behind the life shop: after the launch a rewarded advert loads, the
// shop's free life shows it (headless it closes by itself) and the life is given.
TEST(AdvertScenario, ALifeFromARewardedAdvertOnTheRealAdvertService) {
  flowtest::FlowOptions options;
  options.online = true;  // adverts need a connection; no backend is set, so nothing else is sent
  FlowWorld world(options);
  LaunchToMap(world);
  ASSERT_TRUE(world.Tap("Popups/MenuPlay/Panel/CloseBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsGone("MenuPlay"); }, 120));
  world.RunSeconds(0.5f);
  auto* owner = Tobrel::UserDataHandle::Instance();
  owner->UserData.CurrentData.TotalLives = 3;
  // A refill period that has just started: no life comes back by itself during the test.
  owner->UserData.CurrentData.LivesExpirationTime = TimeHelper::CurrentTime();
  // The local network answers after its latency in wall-clock time, the placard's countdown runs
  // in frames: wait for both, so a slow machine's frames cannot run out the wall clock first.
  auto waitFor = [&](const std::function<bool()>& pred) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; !pred() && (std::chrono::steady_clock::now() < until || frame < 1200); ++frame) {
      world.host().RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  };
  ASSERT_TRUE(waitFor([] { return AdvertFrontDoor::Current().IsRewardedAdFound(); }));
  ASSERT_TRUE(world.Tap("Dashboard/TopBar/LifeBtn"));
  ASSERT_TRUE(world.RunUntil([&] { return world.IsOpen("LifeShop"); }, 120));
  world.FinishOpening();
  ASSERT_TRUE(world.Tap("Popups/LifeShop/Panel/RewardAdBtn"));
  ASSERT_TRUE(waitFor([] { return ServerDataExtension::GetCurrentLives() == 4; }));
  EXPECT_EQ(world.EventParam("ON_COLLECT_FREE_LIFE", "LIFE_COUNT"), "4");
}

}  // namespace
