// A first launch offline in a fresh data folder, a coin change and a save; then a second engine
// on the same folder reads the same record back and, online, merges it with the test backend.
#include <gtest/gtest.h>

#include "PlayerDataWorld.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/ErrorCode.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserScoreHandle.h"
#include "support/BackendServer.h"

using namespace playerdata_test;
using Report = std::pair<bool, std::string>;

namespace {

// The launch's data steps: start-up loading, the login, then the player data is announced.
std::vector<Report> Launch(World& world) {
  auto* loader = engine::GameObject::Create("GameDataHandle")->AddComponent<GameDataHandle>();
  std::optional<bool> loaded;
  loader->ReadDefaults([&](bool ok) { loaded = ok; });
  EXPECT_EQ(loaded, true);
  std::vector<Report> reports;
  world.config().RequestLoginUserData([&](bool ok, const std::string& code) { reports.emplace_back(ok, code); });
  EXPECT_TRUE(world.RunUntil([&] { return !reports.empty() && !world.config().IsRequestInProgress; }));
  world.owner().OnDataReceive();
  return reports;
}

}  // namespace

TEST(Scenario, OfflineFirstLaunchThenReloadThenMerge) {
  testsupport::TempDir data("fennick-scenario");
  testsupport::TempDir identity("fennick-scenario-id");
  testsupport::BackendServer server;
  WorldOptions options;
  options.dataDir = data.str();
  options.identityFile = (identity.path() / "device-id").string();
  options.localBackend = server.BaseUrl();

  std::string written;
  std::string device;
  {
    options.online = false;
    World first(options);
    device = first.config().DeviceID;
    const auto reports = Launch(first);
    // The first run has no save yet: the offline login starts from defaults.
    EXPECT_EQ(reports, (std::vector<Report>{{false, ERROR_CODE::ERR_NO_INTERNET}}));
    auto* coins = engine::GameObject::Create("Coins")->AddComponent<UserScoreHandle>();
    const int before = ServerDataExtension::GetTotalCoins();
    coins->AddCoins(250);
    ServerDataExtension::SetLevelIndex(3);
    ServerDataExtension::SaveData();
    ASSERT_EQ(ServerDataExtension::GetTotalCoins(), before + 250);
    written = RecordJson::Write(first.owner().UserData);
    EXPECT_EQ(server.RequestCount(), 0u);
  }
  {
    World second(options);
    EXPECT_EQ(second.config().DeviceID, device);
    const auto reports = Launch(second);
    EXPECT_EQ(reports, (std::vector<Report>{{false, ERROR_CODE::ERR_SERVER_ERROR}, {true, ERROR_CODE::ERR_NO_INTERNET}}));
    EXPECT_EQ(RecordJson::Write(second.owner().UserData), written);
  }
  {
    options.online = true;
    World third(options);
    const auto reports = Launch(third);
    EXPECT_EQ(reports, (std::vector<Report>{{true, ERROR_CODE::SUCCESS}}));
    // The backend learnt the record, and the local copy stayed current.
    auto user = server.FindUserByDevice(device);
    ASSERT_TRUE(user);
    auto onServer = RecordJson::ReadServerData(user->gameData);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(RecordJson::Write(*onServer), written);
    EXPECT_EQ(third.owner().UserData.CurrentData.TotalCoins, onServer->CurrentData.TotalCoins);
    EXPECT_EQ(third.owner().UserData.CurrentData.CurrentLevelIndex, 3);
    EXPECT_EQ(engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID), user->uniqueId);
  }
}

// The backend's copy wins at login before the game has started; it is written as the game starts,
// so an offline start on the same folder plays it and not the older local save.
TEST(Scenario, BackendCopyAdoptedAtLoginSurvivesAnOfflineRestart) {
  testsupport::TempDir data("fennick-scenario-adopt");
  testsupport::TempDir identity("fennick-scenario-adopt-id");
  testsupport::BackendServer server;
  WorldOptions options;
  options.dataDir = data.str();
  options.identityFile = (identity.path() / "device-id").string();
  options.localBackend = server.BaseUrl();
  {
    options.online = true;
    World first(options);
    testsupport::BackendServer::User user;
    user.uniqueId = "unique-adopt";
    user.id = "id-adopt";
    user.referCode = "REF";
    user.userName = "Di";
    user.deviceId = first.config().DeviceID;
    user.gameData = RecordAtLevel(12, 4200);
    server.AddUser(user);
    engine::SettingsStore::Current().SetInt(StaticData::GameDataStore, 1);
    ASSERT_TRUE(Tobrel::Demo::FileHandler::SaveToJSON(RecordAtLevel(2, 10), StaticData::ServerData));
    EXPECT_EQ(Launch(first), (std::vector<Report>{{true, ERROR_CODE::SUCCESS}}));
    EXPECT_EQ(first.owner().UserData.CurrentData.CurrentLevelIndex, 12);
  }
  {
    options.online = false;
    World second(options);
    Launch(second);
    EXPECT_EQ(second.owner().UserData.CurrentData.CurrentLevelIndex, 12);
    EXPECT_EQ(second.owner().UserData.CurrentData.TotalCoins, 4200);
  }
}
