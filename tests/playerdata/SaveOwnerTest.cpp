// The save owner: the started gate, local writes, the upload and its watchdog, the request form.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "PlayerDataWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataJson.h"
#include "support/BackendServer.h"

using namespace playerdata_test;
using testsupport::BackendServer;
using SDE = ServerDataExtension;

namespace {
constexpr const char* kUpdatePath = "/users/updateUserData";

// Gathers callback values in call order, so a test can tell "not answered yet" (empty) from
// "answered false" (one false). The lambda captures this: a Results must stay in place for as long
// as a save may still call back.
struct Results {
  std::vector<bool> values;
  std::function<void(bool)> Callback() {
    return [this](bool v) { values.push_back(v); };
  }
};
}  // namespace

// Members are destroyed in reverse order, so the world goes before the server it talks to. The
// server also exists before SetUp runs, which lets its address go into the options. SetUp leaves
// the game unstarted; each test calls StartGame itself once its settings are in place.
class SaveOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldOptions options;
    options.online = true;
    options.localBackend = server.BaseUrl();
    world = std::make_unique<World>(options);
    world->owner().UserData.AddDefault();
  }
  // Kept apart from the callback because the flag may clear a little later than the answer: the
  // timeout test runs two more frames between the two checks.
  bool UploadIdle() { return !world->owner().IsUpdateDataRequest; }

  BackendServer server;
  std::unique_ptr<World> world;
};

TEST_F(SaveOwner, NothingIsWrittenBeforeTheGameStarts) {
  Results r;
  world->owner().SaveData(r.Callback());
  world->owner().SaveLocalData();
  // Two calls, one value: only SaveData takes a callback, and it has answered false before any
  // frame has run. For SaveLocalData the missing file is the evidence.
  EXPECT_EQ(r.values, std::vector<bool>{false});
  EXPECT_FALSE(Tobrel::Demo::FileHandler::FileExits(StaticData::ServerData));
  EXPECT_TRUE(world->HasLog("Game Not Started Yet: Save Data Skipped"));
  EXPECT_EQ(server.RequestCount(), 0u);
}

// A first session that never saves must still leave a save, or the next launch counts the data
// as lost and wipes the settings.
TEST_F(SaveOwner, StartingTheGameLeavesASave) {
  // No save is asked for in this test, so 321 can reach the disk only through StartGame.
  world->owner().UserData.CurrentData.TotalCoins = 321;
  world->StartGame();
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 321);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(SaveOwner, OfflineSaveWritesTheFileAndSendsNothing) {
  world->SetOnline(false);
  world->StartGame();
  world->owner().UserData.CurrentData.TotalCoins = 777;
  Results r;
  world->owner().SaveData(r.Callback());
  // The value reports the upload and not the local write: it is false here although the file below
  // holds the 777 coins.
  EXPECT_EQ(r.values, std::vector<bool>{false});
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 777);
  // Frames run before the count so that an upload put off to a later frame would be seen.
  world->host().RunFrames(10);
  EXPECT_EQ(server.RequestCount(), 0u);
}

// A won level saves three times in one frame (tutorial flag, next level, best score and the life
// given back): one upload at a time, and the latest state goes up once the first completes.
TEST_F(SaveOwner, SavesDuringAnUploadSendTheLatestStateOnceItCompletes) {
  // Three saves make two requests. The first save starts an upload with level 1; the second and
  // third arrive while it is in flight and share one follow-up, which carries level 2, the score
  // 4321 and 5 lives. All three callbacks still get true.
  world->StartGame();
  auto& data = world->owner().UserData.CurrentData;
  data.CurrentLevelIndex = 1;
  data.TotalLives = 4;
  Results r;
  data.IsTutorialComplete = true;
  world->owner().SaveData(r.Callback());
  data.CurrentLevelIndex = 2;
  world->owner().SaveData(r.Callback());
  data.LevelProgressData.push_back({1, 4321});
  data.TotalLives = 5;
  world->owner().SaveData(r.Callback());
  // No frame has run yet, so the local save does not wait for the upload: the file is already at
  // level 2 while the request in flight holds level 1.
  EXPECT_EQ(world->SavedRecord()->CurrentData.CurrentLevelIndex, 2);
  EXPECT_TRUE(world->HasLog("HandleUpdateRequest Is Processing. Wait For Response First!"));
  ASSERT_TRUE(world->RunUntil([&] { return r.values.size() == 3 && UploadIdle(); }));
  EXPECT_EQ(r.values, (std::vector<bool>{true, true, true}));
  // Gives an unwanted third upload time to arrive before the requests are counted.
  world->host().RunFrames(10);
  auto uploads = server.RequestsTo(kUpdatePath);
  ASSERT_EQ(uploads.size(), 2u);
  auto first = RecordJson::ReadServerData(uploads[0].Field("gameData").value_or(""));
  auto last = RecordJson::ReadServerData(uploads[1].Field("gameData").value_or(""));
  ASSERT_TRUE(first && last);
  // The record is edited through a reference in the same frame, yet the first request still says
  // 1. The upload therefore has to take its content when SaveData is called; building it later
  // would send level 2 here.
  EXPECT_EQ(first->CurrentData.CurrentLevelIndex, 1);
  EXPECT_EQ(last->CurrentData.CurrentLevelIndex, 2);
  ASSERT_EQ(last->CurrentData.LevelProgressData.size(), 1u);
  EXPECT_EQ(last->CurrentData.LevelProgressData[0].Score, 4321);
  EXPECT_EQ(last->CurrentData.TotalLives, 5);
  // The answer's identifiers are stored.
  auto& settings = engine::SettingsStore::Current();
  EXPECT_FALSE(settings.GetString(StaticData::USER_UNIQUE_ID).empty());
  EXPECT_FALSE(settings.GetString(StaticData::USER_ID).empty());
  EXPECT_FALSE(settings.GetString(StaticData::USER_REFERRAL_CODE).empty());
}

// The writer thread coalesces a burst; a reader right after it sees the latest state.
TEST_F(SaveOwner, BurstOfLocalSavesEndsWithTheLatestStateOnDisk) {
  world->StartGame();
  for (int i = 1; i <= 1000; ++i) {
    world->owner().UserData.CurrentData.TotalCoins = i;
    world->owner().SaveLocalData();
  }
  // Read before the Flush on purpose: the reader has to see save number 1000 even if the writer
  // thread has not finished. The Flush afterwards lets pending writes end, so that an error from
  // them would be in the log when it is checked.
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 1000);
  engine::FileWriter::Current().Flush();
  EXPECT_FALSE(world->HasLog("Error while saving local data"));
}

TEST_F(SaveOwner, GuestFormAndHeaderAsTheServerReceivesThem) {
  auto& settings = engine::SettingsStore::Current();
  settings.SetString(StaticData::USER_NAME, "Ann Lee");
  settings.SetString(StaticData::FCM_TOKEN, "token-123");
  // The & and = would split a field in a url-encoded form if they went out unescaped. This value
  // is not a form field of its own; it travels inside gameData and is compared after parsing.
  settings.SetString(StaticData::InstallReference, "ref&x=1");
  world->config().PlayGamesID = "games-9";
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return !r.values.empty(); }));
  auto requests = server.RequestsTo(kUpdatePath);
  ASSERT_EQ(requests.size(), 1u);
  const auto& q = requests[0];
  // Compares whole vectors, so the order of the fields counts and an extra or missing field fails
  // the test too.
  EXPECT_EQ(q.FieldNames(), (std::vector<std::string>{"deviceId", "gid", "userName", "loginType", "platform",
                                                       "isGameDataChanged", "gameData", "notificationToken"}));
  EXPECT_EQ(q.Field("deviceId"), world->config().DeviceID);
  EXPECT_EQ(q.Field("gid"), "games-9");
  EXPECT_EQ(q.Field("userName"), "Ann Lee");
  EXPECT_EQ(q.Field("loginType"), "guest");
  EXPECT_EQ(q.Field("platform"), "Linux");
  EXPECT_EQ(q.Field("isGameDataChanged"), "true");
  EXPECT_EQ(q.Field("notificationToken"), "token-123");
  EXPECT_EQ(q.Header("Content-Type"), "application/json");
  auto sent = RecordJson::ReadServerData(q.Field("gameData").value_or(""));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->UserProfileData.InstallReference, "ref&x=1");
}

// No games id, user name or notification token is set here, and the expected list has no gid,
// userName or notificationToken: such fields are left out, not sent empty. The login id goes out
// as fbid.
TEST_F(SaveOwner, FacebookFormCarriesTheLoginId) {
  world->config().UserProfile.LoginMethod = LoginType::Facebook;
  world->config().UserProfile.LoginUniqueID = "fb-42";
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return !r.values.empty(); }));
  auto requests = server.RequestsTo(kUpdatePath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].FieldNames(),
            (std::vector<std::string>{"deviceId", "fbid", "loginType", "platform", "isGameDataChanged", "gameData"}));
  EXPECT_EQ(requests[0].Field("fbid"), "fb-42");
  EXPECT_EQ(requests[0].Field("loginType"), "FB");
}

TEST_F(SaveOwner, UnsupportedMediumIsRefusedWithoutBlockingLaterSaves) {
  world->config().UserProfile.LoginMethod = LoginType::Apple;
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  EXPECT_EQ(r.values, std::vector<bool>{false});
  // The refusal must leave this flag clear. If it stayed set, the guest save below would wait
  // behind an upload that never ends.
  EXPECT_FALSE(world->owner().IsUpdateDataRequest);
  EXPECT_TRUE(world->SavedRecord());  // still saved locally
  world->config().UserProfile.LoginMethod = LoginType::Guest;
  world->owner().SaveData(r.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return r.values.size() == 2; }));
  EXPECT_TRUE(r.values[1]);
  // One request for two saves: the refused one is neither sent nor repeated once the login method
  // is supported.
  EXPECT_EQ(server.RequestCount(kUpdatePath), 1u);
}

TEST_F(SaveOwner, UploadTimesOutAfterFourSecondsOfFrameTime) {
  server.SetMode(BackendServer::Mode::Hang);
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  // 239 frames of 1/60 s stay below 4 s; the watchdog fires within a few more.
  world->host().RunFrames(230);
  EXPECT_TRUE(r.values.empty());
  world->host().RunFrames(20);
  EXPECT_EQ(r.values, std::vector<bool>{false});
  world->host().RunFrames(2);
  EXPECT_TRUE(UploadIdle());
  server.SetMode(BackendServer::Mode::Normal);
  // With the server answering again, these frames would show a late answer or a retry. The count
  // of one proves that the callback is not called a second time for the same save.
  world->host().RunFrames(30);
  EXPECT_EQ(r.values.size(), 1u);
  auto names = world->EventNames();
  // A timeout reports false without this event, unlike the transport and garbage failures tested
  // below.
  EXPECT_EQ(std::count(names.begin(), names.end(), "UPDATE_SERVER_ERROR"), 0);
  EXPECT_TRUE(engine::SettingsStore::Current().GetString(StaticData::USER_UNIQUE_ID).empty());
}

// The name doubles as the test name suffix, so it must be unique and hold only letters, digits and
// underscores, as GoogleTest requires.
struct FailedUploadCase {
  const char* name;
  BackendServer::Mode mode;
  const char* error;
};

class FailedUpload : public SaveOwner, public ::testing::WithParamInterface<FailedUploadCase> {};

// A transport error and an answer that is not JSON both report false with an error event.
TEST_P(FailedUpload, ReportsFalseWithAnErrorEvent) {
  const auto& c = GetParam();
  server.SetMode(c.mode);
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return !r.values.empty() && UploadIdle(); }));
  EXPECT_EQ(r.values, std::vector<bool>{false}) << c.name;
  auto events = world->analytics().EventsNamed("UPDATE_SERVER_ERROR");
  ASSERT_EQ(events.size(), 1u) << c.name;
  EXPECT_EQ(events[0].Param("error"), c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedUpload,
                         ::testing::Values(FailedUploadCase{"transport", BackendServer::Mode::Fail, "HTTP 500"},
                                           FailedUploadCase{"garbage", BackendServer::Mode::Garbage,
                                                            "the answer is not a JSON object"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Production sends the player's record over https only, as the login does.
TEST_F(SaveOwner, ProductionUploadRefusesPlainHttp) {
  world->config().Environment = Environment::Production;
  // The production address points at the test server, so a request that did go out would be
  // counted below. The refusal comes from SaveData itself, before any frame runs.
  world->config().API.UPDATE_USER_DATA_API = server.Url(kUpdatePath);
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  EXPECT_EQ(r.values, std::vector<bool>{false});
  EXPECT_FALSE(world->owner().IsUpdateDataRequest);
  EXPECT_TRUE(world->HasLog("Refusing a backend address that is not https in Production"));
  world->host().RunFrames(10);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_TRUE(world->SavedRecord());  // still saved locally
}

TEST_F(SaveOwner, AnswerWithoutDataStillSucceedsAndStoresNoIds) {
  server.SetHandler(kUpdatePath, [](const BackendServer::Request&) {
    return BackendServer::Answer{200, R"({"status":"Success"})", "application/json"};
  });
  world->StartGame();
  Results r;
  world->owner().SaveData(r.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return !r.values.empty(); }));
  EXPECT_EQ(r.values, std::vector<bool>{true});
  // HasKey is stricter than testing for an empty string: it also fails if an empty id was stored.
  EXPECT_FALSE(engine::SettingsStore::Current().HasKey(StaticData::USER_UNIQUE_ID));
}
