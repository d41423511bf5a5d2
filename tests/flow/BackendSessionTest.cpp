// A whole session against the backend's own service on a database file: the first launch logs in
// as a new account, level 1 is won with the tournament running (its stars go to the board) and
// uploaded, the tournament ends and its reward is claimed; then the game and the backend both
// restart on the same files, and the login finds the same account with the saved progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "FlowWorld.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "src/common/InputController.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/startup/GameLaunchHandle.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuWin.h"
#include "src/ui/TournamentManager.h"
#include "src/ui/map/MapManager.h"
#include "support/BackendServer.h"
#include "support/ScopedEnv.h"

namespace {

using flowtest::FlowWorld;
using testsupport::BackendServer;
using Tobrel::Scripts::CommonUI::TournamentManager;

constexpr const char* kTournamentPath = "/analytics/purchaseHistory";

// Frames with real time for the loopback server's thread.
bool Until(FlowWorld& world, const std::function<bool()>& pred, int frames = 1500) {
  for (int i = 0; i < frames; ++i) {
    if (pred()) return true;
    world.host().RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return pred();
}

std::string Setting(const char* key) { return engine::SettingsStore::Current().GetString(key); }

std::string Caption() {
  auto* manager = TournamentManager::Instance();
  return manager && manager->TournamentText ? manager->TournamentText->text : std::string();
}

// The launch with nobody tapping, to the map with the login answered.
void LaunchToMap(FlowWorld& world) {
  GameLaunchHandle::AutoEnter = true;
  world.Load("launch");
  ASSERT_TRUE(Until(world, [&] {
    return world.Scene() == "map" && Tobrel::Scripts::Map::MapManager::Instance() &&
           !Setting(StaticData::USER_ID).empty();
  }));
}

TEST(BackendSession, FirstLoginWonLevelUploadTournamentClaimAndARestart) {
  testsupport::TempDir data("fennick-session");
  testsupport::TempDir identity("fennick-session-id");
  testsupport::TempDir db("fennick-session-db");
  flowtest::FlowOptions options;
  options.dataDir = data.str();
  options.identityFile = (identity.path() / "device-id").string();
  options.online = true;
  const auto dbFile = db.path() / "backend.db";
  std::atomic<std::int64_t> now{1'800'000'000};

  std::string uniqueId;
  int coins = 0;
  {
    // One computer player: the player ends in the reward ranks.
    BackendServer server(dbFile, engine::CipherSettings::Shipped(), 1);
    server.SetClock([&] { return now.load(); });
    testsupport::ScopedEnv url("FENNICK_BACKEND_URL", server.BaseUrl().c_str());
    FlowWorld world(options);
    LaunchToMap(world);
    EXPECT_EQ(world.CountEvents("LOGIN_NEW_USER"), 1);
    EXPECT_EQ(server.UserCount(), 1u);
    uniqueId = Setting(StaticData::USER_UNIQUE_ID);
    ASSERT_FALSE(uniqueId.empty());

    // Tournaments open from level 1 in this session, with rewards for the first three ranks.
    auto remote = FirebaseData::Data();
    remote.TournamentData.TournamentUnlockIndex = 1;
    remote.TournamentData.tournamentRewards.clear();
    for (int rank = 1; rank <= 3; ++rank) {
      ServerDataExtension::PowerUpData reward;
      reward.PowerUpTypes = ServerDataExtension::PowerUpType::Coins;
      reward.Count = 100 * (4 - rank);
      remote.TournamentData.tournamentRewards.push_back({{reward}});
    }
    FirebaseData::SetData(remote);
    engine::SettingsStore::Current().SetInt(Tobrel::Scripts::CommonUI::DashboardAutoOpen::kIntroKey, 1);
    world.Load("map");
    // The new board opens by itself; once it is closed the level start popup follows.
    ASSERT_TRUE(Until(world, [&] { return Caption() == "STAR RUSH" && world.IsOpen("Tournament"); })) << Caption();
    world.FinishOpening();
    ASSERT_TRUE(world.CloseWindow("Tournament"));
    ASSERT_TRUE(Until(world, [&] { return world.IsOpen("MenuPlay"); }));
    world.FinishOpening();

    // Level 1 won: its stars are sent while the tournament runs, and the progress is uploaded.
    ASSERT_TRUE(world.Tap("Popups/MenuPlay/Panel/PlayBtn"));
    ASSERT_TRUE(Until(world, [&] {
      auto* level = Kelvra_LevelHandler::HasInstance() ? Kelvra_LevelHandler::Instance() : nullptr;
      auto* power = Kelvra_PowerHandle::Instance();
      return world.Scene() == "game" && level && level->is_game_configure && power && power->IsOpen &&
             InputController::CanInput && Tobrel::Scripts::CommonUI::MenuManager::Count() == 0;
    }));
    ASSERT_TRUE(world.PlayLevelToWin());
    auto scores = [&] {
      std::vector<int> out;
      for (const auto& r : server.RequestsTo(kTournamentPath))
        if (auto s = r.Field("score")) out.push_back(std::stoi(*s));
      return out;
    };
    ASSERT_TRUE(Until(world, [&] { return scores().size() == 1; }));
    const int stars = scores()[0];
    EXPECT_GT(stars, 0);
    ASSERT_TRUE(Until(world, [&] {
      auto user = server.FindUserByUniqueId(uniqueId);
      auto record = user ? RecordJson::ReadServerData(user->gameData) : std::nullopt;
      return record && record->CurrentData.CurrentLevelIndex == 2;
    }));

    // The tournament ends: the finished board opens on the map and its reward is claimed once.
    now += 86400 + 5;
    world.Load("map");
    ASSERT_TRUE(Until(world, [&] { return world.IsOpen("Tournament"); })) << Caption();
    world.FinishOpening();
    coins = ServerDataExtension::GetTotalCoins();
    ASSERT_TRUE(world.Tap("Popups/Tournament/Panel/ContinueBtn"));
    ASSERT_TRUE(Until(world, [&] { return world.IsOpen("TournamentReward"); }));
    world.FinishOpening();
    ASSERT_TRUE(world.Tap("Popups/TournamentReward/Panel/ContinueBtn"));
    ASSERT_TRUE(Until(world, [&] { return world.IsGone("TournamentReward"); }));
    world.RunSeconds(1);
    EXPECT_GT(ServerDataExtension::GetTotalCoins(), coins);
    coins = ServerDataExtension::GetTotalCoins();
    auto claims = server.RequestsTo(kTournamentPath);
    EXPECT_TRUE(std::any_of(claims.begin(), claims.end(), [](const auto& r) {
      return r.Field("isRewardCollected") == std::optional<std::string>("true");
    }));
    ASSERT_TRUE(Until(world, [&] {
      auto user = server.FindUserByUniqueId(uniqueId);
      auto record = user ? RecordJson::ReadServerData(user->gameData) : std::nullopt;
      return record && record->CurrentData.TotalCoins == coins;
    }));
  }
  {
    // Both restart on the same files.
    BackendServer server(dbFile, engine::CipherSettings::Shipped(), 1);
    server.SetClock([&] { return now.load(); });
    testsupport::ScopedEnv url("FENNICK_BACKEND_URL", server.BaseUrl().c_str());
    FlowWorld world(options);
    LaunchToMap(world);
    EXPECT_EQ(world.CountEvents("LOGIN_EXISTING_USER"), 1);
    EXPECT_EQ(world.CountEvents("LOGIN_NEW_USER"), 0);
    EXPECT_EQ(Setting(StaticData::USER_UNIQUE_ID), uniqueId);
    EXPECT_EQ(server.UserCount(), 1u);
    EXPECT_EQ(ServerDataExtension::CurrentLevelIndex(), 2);
    EXPECT_EQ(ServerDataExtension::GetTotalCoins(), coins);
  }
}

}  // namespace
