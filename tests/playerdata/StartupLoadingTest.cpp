// Start-up data loading: first run, damaged saves, the saved configuration and version bumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlayerDataWorld.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataJson.h"

using namespace playerdata_test;
using Tobrel::Demo::FileHandler;
namespace fs = std::filesystem;

// The fixture pairs a fresh World with a GameDataHandle. Its helpers put settings and files into
// the state an earlier launch would have left, so a test arranges that state first and then calls
// Read() as the launch itself.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>();
    // The loader is a component on a game object, so the World has to be built before it.
    loader = engine::GameObject::Create("GameDataHandle")->AddComponent<GameDataHandle>();
  }
  // The app version is set through a static call and not through the World, so an override from a
  // version case is dropped here before it can reach the next test.
  void TearDown() override { engine::DeviceInfo::SetAppVersion(std::nullopt); }

  engine::SettingsStore& settings() { return engine::SettingsStore::Current(); }
  // Returns what the loader reported, or an empty optional when the callback never ran, so
  // EXPECT_EQ(Read(), true) also fails on a missing answer. The callback writes to a local by
  // reference, which works only because ReadDefaults is expected to answer before it returns.
  std::optional<bool> Read() {
    std::optional<bool> result;
    loader->ReadDefaults([&](bool ok) { result = ok; });
    return result;
  }
  // A launch that is not the first: the reset has happened, the versions are current, a save
  // exists.
  void MarkNotFirstRun(int fetchStatus) {
    // A failed ASSERT in a helper leaves only the helper, not the calling test. The save written
    // here is level 2 with 20 coins, and tests that care about the record write their own over it.
    ASSERT_TRUE(FileHandler::SaveToJSON(RecordAtLevel(2, 20), StaticData::ServerData));
    settings().SetInt(StaticData::GameDataStore, 1);
    settings().SetString(StaticData::USER_APPVERSION, engine::DeviceInfo::AppVersion());
    settings().SetFloat(StaticData::FC_REMOTECONFIG_VERSION, FirebaseData::GetDataVersion());
    settings().SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, fetchStatus);
  }
  void SaveConfigWithLives(int lives) {
    auto data = FirebaseData::BuiltIn();
    data.ConstantData.InitialLives = lives;
    ASSERT_TRUE(FileHandler::SaveToJSON(FirebaseData::ToJson(data), StaticData::DefaultData));
  }
  // Puts text on disk exactly as given, without going through SaveToJSON, so a test can plant
  // content that the reader must reject. Folder and file share one name: "ServerData" becomes
  // ServerData/ServerData under the data folder. The temporary stream closes at the end of the
  // statement, so the text is on disk before the next call.
  void WriteRaw(const char* name, const std::string& text) {
    fs::create_directories(fs::path(world->dataDir()) / name);
    std::ofstream(fs::path(world->dataDir()) / name / name) << text;
  }

  std::unique_ptr<World> world;
  GameDataHandle* loader = nullptr;
};

TEST_F(Startup, FirstRunWipesEverythingButTheDeviceIdentity) {
  // Taken before Read(), because the point is that the identity is the same after the wipe as
  // before it.
  const std::string device = world->config().DeviceID;
  settings().SetString("left_over", "x");
  WriteRaw("Other", "old");
  EXPECT_EQ(Read(), true);
  EXPECT_FALSE(settings().HasKey("left_over"));
  EXPECT_EQ(settings().GetInt(StaticData::GameDataStore), 1);
  EXPECT_EQ(settings().GetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS), 1);
  EXPECT_FALSE(fs::exists(fs::path(world->dataDir()) / "Other"));
  EXPECT_TRUE(FileHandler::FileExits(StaticData::DefaultData));
  EXPECT_EQ(engine::DeviceInfo::UniqueDeviceIdentifier(), device);
  const auto& data = world->owner().UserData.CurrentData;
  EXPECT_EQ(data.TotalLives, FirebaseData::MAX_LIVES());
  EXPECT_EQ(data.PowerUpData.size(), 6u);
  EXPECT_FALSE(FileHandler::FileExits(StaticData::ServerData));  // the game has not started
}

TEST_F(Startup, SavedRecordIsLoaded) {
  MarkNotFirstRun(1);
  // Replaces the level 2 save from MarkNotFirstRun, so finding 12 and 345 proves that this record
  // was read.
  ASSERT_TRUE(FileHandler::SaveToJSON(RecordAtLevel(12, 345), StaticData::ServerData));
  EXPECT_EQ(Read(), true);
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 12);
  EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, 345);
}

struct DamageCase {
  const char* name;
  std::string content;  // empty: no file at all
  const char* event;
};

class StartupDamage : public Startup, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StartupDamage, LeadsToAFullReset) {
  const auto& c = GetParam();
  MarkNotFirstRun(1);
  settings().SetString(StaticData::USER_UNIQUE_ID, "unique-1");
  // MarkNotFirstRun has just written a good save. Without this removal the "missing" case would
  // load it at level 2 and no reset would follow.
  fs::remove(fs::path(world->dataDir()) / "ServerData" / "ServerData");
  if (!c.content.empty()) WriteRaw("ServerData", c.content);
  // A level held only in memory. Ending at 1 shows that the reset replaces the live record as well
  // as the stored data.
  world->owner().UserData.CurrentData.CurrentLevelIndex = 30;
  EXPECT_EQ(Read(), true);
  EXPECT_FALSE(settings().HasKey(StaticData::USER_UNIQUE_ID));
  EXPECT_EQ(settings().GetInt(StaticData::GameDataStore), 1);
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 1);
  auto names = world->EventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), c.event), names.end()) << c.name;
}

// The last argument turns each case name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StartupDamage,
                         ::testing::Values(DamageCase{"not_base64", "%%%garbage%%%", "SERVER_DATA_PROCESSING_FAILED"},
                                           DamageCase{"wrong_blocks", "QUJDRA==", "SERVER_DATA_PROCESSING_FAILED"},
                                           DamageCase{"missing", "", "SERVER_DATA_NOT_FOUND"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, SavedConfigurationIsUsedWhenTheStatusSaysSo) {
  MarkNotFirstRun(1);
  SaveConfigWithLives(9);
  EXPECT_EQ(Read(), true);
  EXPECT_EQ(FirebaseData::MAX_LIVES(), 9);
}

// The status of 1 points to a saved configuration, but MarkNotFirstRun writes no "DefaultData".
// The load still succeeds and the status stays 1.
TEST_F(Startup, MissingConfigurationKeepsTheBuiltInOne) {
  MarkNotFirstRun(1);
  EXPECT_EQ(Read(), true);
  EXPECT_EQ(FirebaseData::MAX_LIVES(), FirebaseData::BuiltIn().ConstantData.InitialLives);
  EXPECT_EQ(settings().GetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS), 1);
  EXPECT_TRUE(world->HasLog("Encrypted data comes with empty values."));
}

TEST_F(Startup, DamagedConfigurationStillLoadsThePlayersSave) {
  MarkNotFirstRun(1);
  WriteRaw("DefaultData", "%%%garbage%%%");
  ASSERT_TRUE(FileHandler::SaveToJSON(RecordAtLevel(7, 10), StaticData::ServerData));
  // The result reports the damaged configuration, while the player's record is loaded all the
  // same: level 7, not the level 2 that MarkNotFirstRun saved.
  EXPECT_EQ(Read(), false);
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 7);
  // Rewritten from the configuration held.
  auto text = FileHandler::ReadFile(StaticData::DefaultData);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->empty());
}

struct VersionCase {
  const char* name;
  const char* stored;  // null: stored as a float by an older build (1.1)
  const char* running;
  bool bump;
};

class StartupVersions : public Startup, public ::testing::WithParamInterface<VersionCase> {};

// The saved configuration holds 9 lives, so the lives in force tell which configuration was used:
// 9 for the saved one, the built-in number after an update. The check can only tell them apart
// while the built-in number is not 9.
TEST_P(StartupVersions, AnUpdateSkipsTheSavedConfigurationOnce) {
  const auto& c = GetParam();
  MarkNotFirstRun(1);
  if (c.stored) {
    settings().SetString(StaticData::USER_APPVERSION, c.stored);
  } else {
    // Same key, other type: this replaces the text that MarkNotFirstRun stored, and the loader
    // must still see a version older than 1.2.
    settings().SetFloat(StaticData::USER_APPVERSION, 1.1f);
  }
  engine::DeviceInfo::SetAppVersion(c.running);
  SaveConfigWithLives(9);
  EXPECT_EQ(Read(), true);
  const int builtIn = FirebaseData::BuiltIn().ConstantData.InitialLives;
  EXPECT_EQ(FirebaseData::MAX_LIVES(), c.bump ? builtIn : 9) << c.name;
  if (c.bump) {
    // With the running version stored, the next launch compares equal and no longer counts as an
    // update.
    EXPECT_EQ(settings().GetString(StaticData::USER_APPVERSION), c.running);
    // "DefaultData" now holds the built-in configuration again.
    auto saved = FirebaseData::FromJson(FileHandler::ReadFile(StaticData::DefaultData).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ConstantData.InitialLives, builtIn);
  }
}

// Versions compare part by part as numbers. 1.10 after 1.9 is an update because 10 is greater than
// 9, although as decimals 1.10 would be the smaller. A further part counts too, so 1.2.1 is newer
// than 1.2, while going back from 1.10 to 1.9 is no update and keeps the saved 9 lives.
INSTANTIATE_TEST_SUITE_P(Cases, StartupVersions,
                         ::testing::Values(VersionCase{"update_1_2_after_1_1", "1.1", "1.2", true},
                                           VersionCase{"update_1_10_after_1_9", "1.9", "1.10", true},
                                           VersionCase{"older_1_9_after_1_10", "1.10", "1.9", false},
                                           VersionCase{"same_three_parts", "1.2.3", "1.2.3", false},
                                           VersionCase{"patch_1_2_1_after_1_2", "1.2", "1.2.1", true},
                                           VersionCase{"float_stored_by_older_build", nullptr, "1.2", true}),
                         [](const auto& info) { return std::string(info.param.name); });
