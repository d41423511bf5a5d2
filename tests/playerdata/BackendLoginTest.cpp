// Backend login against a real loopback server: the form, the merge rule, the offline login,
// the watchdog and the refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "PlayerDataWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/URL.h"
#include "src/common/ErrorCode.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataJson.h"
#include "support/BackendServer.h"

using namespace playerdata_test;
using testsupport::BackendServer;

namespace {

// Keeps reports in the order they arrive. That order matters here, because an offline login with a
// usable save reports twice.
struct Reports {
  std::vector<std::pair<bool, std::string>> values;
  ServerDataConfig::Callback Callback() {
    return [this](bool ok, const std::string& code) { values.emplace_back(ok, code); };
  }
};

using Report = std::pair<bool, std::string>;

// Polls the HTTP client outside the frame until nothing is in flight (bounded by real time).
void DrainNetwork() {
  // Polling here runs no engine frame, so game time and the login watchdog stand still while the
  // network finishes. The limit uses the steady clock, which changes to the system time do not
  // affect; when it passes, the function simply returns.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (engine::HttpClient::Current().ActiveCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    engine::HttpClient::Current().Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

// No user is registered on the server in advance, so a plain login creates one. Tests that need an
// existing user add it themselves before logging in.
class LoginFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldOptions options;
    options.online = true;
    options.localBackend = server.BaseUrl();
    world = std::make_unique<World>(options);
    world->owner().UserData.AddDefault();
    // Marks that a record has been stored before. Offline and without a save file, this mark
    // decides the event: LOCAL_DATA_NOT_FOUND with it, LOGIN_NO_DATA_NO_INTERNET once the key is
    // deleted.
    engine::SettingsStore::Current().SetInt(StaticData::GameDataStore, 1);
  }
  engine::SettingsStore& settings() { return engine::SettingsStore::Current(); }
  // The return value only says that the login ended within the allowed frames. Whether it
  // succeeded is in the reports, so callers check both.
  bool DoLogin(Reports& r) {
    world->config().RequestLoginUserData(r.Callback());
    return world->RunUntil([&] { return !r.values.empty() && !world->config().IsRequestInProgress; });
  }
  // Compares whole names, so an event that merely contains the given text is not counted.
  std::size_t Count(const std::string& event) {
    auto names = world->EventNames();
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), event));
  }

  // Must stay above the world, so that the world, destroyed first, still has its server while it
  // shuts down.
  BackendServer server;
  std::unique_ptr<World> world;
};

TEST(Urls, EnvironmentPicksTheFieldOfEachPair) {
  World world;
  // The address only has to be recognisable in the resulting URLs; this test sends no request.
  world.config().API = ServerAPI::WithLocalBase("http://127.0.0.1:9");
  const ServerAPI& api = world.config().API;
  world.config().Environment = Environment::Local;
  EXPECT_EQ(ServerDataExtension::GetEnvironment(), Environment::Local);
  EXPECT_EQ(URL::LOGIN_API(), api.LOGIN_API_LOCAL);
  EXPECT_EQ(URL::REMOVE_USER_API(), "http://127.0.0.1:9/users/removeUser");
  EXPECT_EQ(URL::ANALYTICS_EVENTS_API(), api.ANALYTICS_DATA_API_LOCAL);
  EXPECT_EQ(URL::GET_TOURNAMENT_API(), api.TOURNAMENT_API_LOCAL);
  world.config().Environment = Environment::Production;
  EXPECT_EQ(URL::LOGIN_API(), api.LOGIN_API);
  EXPECT_EQ(URL::UPDATE_USER_DATA_API(), api.UPDATE_USER_DATA_API);
  EXPECT_EQ(URL::ANALYTICS_EVENTS_API(), api.ANALYTICS_DATA_API);
  // The URL named after analytics events is taken from ANALYTICS_DATA_API, not from the field that
  // shares its name. This check catches anyone who pairs them up by name.
  EXPECT_NE(URL::ANALYTICS_EVENTS_API(), api.ANALYTICS_EVENTS_API);
  EXPECT_EQ(URL::PURCHASE_API(), api.PURCHASE_API);
  // rfind with position 0 can match only at the start, so this is a prefix test. The production
  // address stays on https even though a local base was supplied.
  EXPECT_EQ(api.LOGIN_API.rfind("https://", 0), 0u);
}

TEST(Identity, FakeDataIdIsAppendedOnlyInTheLocalEnvironment) {
  WorldOptions options;
  // Keeps the world from building the identity at start, so the fake-data settings are in place
  // before BuildIdentity reads them.
  options.buildIdentity = false;
  World world(options);
  const std::string device = engine::DeviceInfo::UniqueDeviceIdentifier();
  world.config().UseFakeData = true;
  world.config().FakeDataID = "-2";
  world.config().Environment = Environment::Local;
  world.config().BuildIdentity();
  EXPECT_EQ(world.config().DeviceID, device + "-2");
  // UseFakeData and FakeDataID are still set here. The second build must start again from the
  // plain device identifier, or the "-2" of the first one would survive into production.
  world.config().Environment = Environment::Production;
  world.config().BuildIdentity();
  EXPECT_EQ(world.config().DeviceID, device);
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey(StaticData::LoginCredential));
}

TEST_F(LoginFlow, FormAndHeaderAsTheServerReceivesThem) {
  settings().SetString(StaticData::USER_NAME, "Bo");
  // Serialised before the login, because handling the answer may change the live record, and the
  // form must carry the record as it was when sent.
  const std::string sentRecord = RecordJson::Write(world->owner().UserData);
  Reports r;
  ASSERT_TRUE(DoLogin(r));
  EXPECT_EQ(r.values, (std::vector<Report>{{true, ERROR_CODE::SUCCESS}}));
  auto requests = server.RequestsTo("/users/login");
  ASSERT_EQ(requests.size(), 1u);
  const auto& q = requests[0];
  // Comparing vectors makes this strict: an extra, missing or reordered field fails the test.
  EXPECT_EQ(q.FieldNames(), (std::vector<std::string>{"deviceId", "gid", "userName", "loginType", "platform",
                                                       "isGameDataChanged", "gameData"}));
  EXPECT_EQ(q.Field("deviceId"), world->config().DeviceID);
  EXPECT_EQ(q.Field("userName"), "Bo");
  EXPECT_EQ(q.Field("loginType"), "guest");
  EXPECT_EQ(q.Header("Content-Type"), "application/json");
  EXPECT_EQ(q.Field("gameData"), sentRecord);
  // The answer's identifiers are stored and a new user is recorded.
  auto user = server.FindUserByDevice(world->config().DeviceID);
  // The login itself created this user, so the stored identifiers are compared with what the
  // server generated rather than with fixed text.
  ASSERT_TRUE(user);
  EXPECT_EQ(settings().GetString(StaticData::USER_UNIQUE_ID), user->uniqueId);
  EXPECT_EQ(settings().GetString(StaticData::USER_ID), user->id);
  EXPECT_EQ(settings().GetString(StaticData::USER_REFERRAL_CODE), user->referCode);
  EXPECT_EQ(Count("LOGIN_NEW_USER"), 1u);
  EXPECT_EQ(Count("LOGIN_SUCCESS"), 1u);
  EXPECT_FALSE(world->config().IsRequestInProgress);
}

// Each case sets the level on both sides, and serverWins says which copy must be live afterwards.
struct MergeCase {
  const char* name;
  int localLevel;
  int serverLevel;
  bool serverWins;
};

class LoginMerge : public LoginFlow, public ::testing::WithParamInterface<MergeCase> {};

// An offline session saves locally; the next login sends it and keeps the copy with the higher
// level (the local one on a tie).
TEST_P(LoginMerge, KeepsTheCopyThatReachedTheHigherLevel) {
  const auto& c = GetParam();
  // Going offline first keeps SaveData on the device; the request count below confirms that
  // nothing was sent.
  world->SetOnline(false);
  // Starting the game is what makes the login save and upload the merged record, which the end of
  // the test waits for.
  world->StartGame();
  world->owner().UserData.CurrentData.CurrentLevelIndex = c.localLevel;
  world->owner().UserData.CurrentData.TotalCoins = 111;
  world->owner().SaveData();
  ASSERT_EQ(server.RequestCount(), 0u);

  BackendServer::User user;
  user.uniqueId = "unique-merge-1";
  user.id = "id-1";
  user.referCode = "REF1";
  user.userName = "Cy";
  user.deviceId = world->config().DeviceID;
  // The server copy has 999 coins against 111 locally. On a tie the levels are equal, so the coins
  // are the only sign of which copy was kept.
  user.gameData = RecordAtLevel(c.serverLevel, 999);
  // Registered under the world's device id before the login, so the server recognises the player
  // and LOGIN_EXISTING_USER is recorded.
  server.AddUser(user);
  world->SetOnline(true);
  Reports r;
  ASSERT_TRUE(DoLogin(r));
  EXPECT_EQ(r.values, (std::vector<Report>{{true, ERROR_CODE::SUCCESS}}));

  const auto& current = world->owner().UserData.CurrentData;
  EXPECT_EQ(current.CurrentLevelIndex, c.serverWins ? c.serverLevel : c.localLevel);
  EXPECT_EQ(current.TotalCoins, c.serverWins ? 999 : 111);
  EXPECT_EQ(Count("LOGIN_SERVER_DATA_UPDATED"), c.serverWins ? 1u : 0u);
  EXPECT_EQ(Count("LOGIN_EXISTING_USER"), 1u);
  // The sent record is the offline one.
  auto sent = RecordJson::ReadServerData(server.RequestsTo("/users/login")[0].Field("gameData").value_or(""));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->CurrentData.CurrentLevelIndex, c.localLevel);
  // The game had started: the merged record is saved and uploaded again.
  ASSERT_TRUE(world->RunUntil([&] { return server.RequestCount("/users/updateUserData") == 1 && !world->owner().IsUpdateDataRequest; }));
  // The upload must hold the merged result, not the record sent with the login: in "local_lower"
  // the login sends level 11 and the upload carries 12.
  auto uploaded = RecordJson::ReadServerData(server.RequestsTo("/users/updateUserData")[0].Field("gameData").value_or(""));
  ASSERT_TRUE(uploaded);
  EXPECT_EQ(uploaded->CurrentData.CurrentLevelIndex, current.CurrentLevelIndex);
  EXPECT_EQ(world->SavedRecord()->CurrentData.CurrentLevelIndex, current.CurrentLevelIndex);
  // The default of -1 makes a missing key fail the check, so 0 must really have been stored.
  EXPECT_EQ(settings().GetInt(StaticData::IsDataAvailable, -1), 0);
}

// The local level moves around a server level of 12. At 11 the server copy wins, giving level 12
// and 999 coins; at 12 and 13 the local copy stays, with 111 coins.
INSTANTIATE_TEST_SUITE_P(Cases, LoginMerge,
                         ::testing::Values(MergeCase{"local_lower", 11, 12, true}, MergeCase{"local_equal", 12, 12, false},
                                           MergeCase{"local_higher", 13, 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFlow, OfflineWithASaveReportsTwiceInOrder) {
  ASSERT_TRUE(Tobrel::Demo::FileHandler::SaveToJSON(RecordAtLevel(8, 55), StaticData::ServerData));
  world->SetOnline(false);
  Reports r;
  world->config().RequestLoginUserData(r.Callback());
  // Both reports arrive inside the call, with no frame run. The first is a failure; the second has
  // a true flag together with ERR_NO_INTERNET, meaning play continues from the local save. A
  // caller must cope with two calls and cannot treat a true flag as proof that the server
  // answered.
  EXPECT_EQ(r.values, (std::vector<Report>{{false, ERROR_CODE::ERR_SERVER_ERROR}, {true, ERROR_CODE::ERR_NO_INTERNET}}));
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 8);
  EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, 55);
  // Restoring the save also copies its coins into the settings, so the two places agree.
  EXPECT_EQ(settings().GetInt(StaticData::USER_COINS), 55);
  EXPECT_FALSE(world->config().IsRequestInProgress);
  EXPECT_EQ(Count("LOGIN_OFFLINE_LOCAL_DATA"), 1u);
  EXPECT_EQ(Count("DATA_RESTORE_SUCCESS"), 1u);
  EXPECT_EQ(server.RequestCount(), 0u);
}

// A null file and an empty one are different cases: null leaves the path without a file, while ""
// creates a file with nothing in it, which counts as damaged.
struct OfflineCase {
  const char* name;
  bool storedOnce;
  const char* file;  // null: no file
  const char* event;
};

class LoginOffline : public LoginFlow, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(LoginOffline, WithoutAUsableSaveReportsNoInternetOnce) {
  const auto& c = GetParam();
  if (!c.storedOnce) settings().DeleteKey(StaticData::GameDataStore);
  if (c.file) {
    auto path = Tobrel::Demo::FileHandler::GetPath(StaticData::ServerData, StaticData::ServerData);
    // Written directly instead of through SaveToJSON, so that the content can be invalid. The
    // temporary stream closes at the end of the statement, so the text is on disk before the login
    // reads it.
    std::ofstream(path) << c.file;
  }
  world->SetOnline(false);
  Reports r;
  world->config().RequestLoginUserData(r.Callback());
  EXPECT_EQ(r.values, (std::vector<Report>{{false, ERROR_CODE::ERR_NO_INTERNET}}));
  EXPECT_EQ(Count(c.event), 1u) << c.name;
  EXPECT_FALSE(world->config().IsRequestInProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginOffline,
    ::testing::Values(OfflineCase{"never_stored", false, nullptr, "LOGIN_NO_DATA_NO_INTERNET"},
                      OfflineCase{"no_file", true, nullptr, "LOCAL_DATA_NOT_FOUND"},
                      OfflineCase{"empty_file", true, "", "LOCAL_DATA_CORRPOUTED"},
                      OfflineCase{"damaged_file", true, "%%%", "LOCAL_DATA_CORRPOUTED"}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame times are listed one by one because the test depends on their exact sum, not on how
// many there are.
struct WatchdogCase {
  const char* name;
  std::vector<float> frames;  // unscaled frame times at time scale 2
  bool timedOut;
};

class LoginWatchdog : public LoginFlow, public ::testing::WithParamInterface<WatchdogCase> {};

// The answer arrives once the listed frames have run: at 3.9 s of scaled time it is handled; at
// 4.0 and 4.1 s the watchdog has already reported a time-out and the late answer is ignored.
TEST_P(LoginWatchdog, TimesOutAtFourSecondsOfScaledTime) {
  const auto& c = GetParam();
  server.SetMode(BackendServer::Mode::Hang);
  Reports r;
  world->config().RequestLoginUserData(r.Callback());
  // At scale 2 a frame of 0.25 s adds 0.5 s to the watchdog, which shows that it counts scaled
  // time and not real time.
  engine::Time::SetTimeScale(2);
  auto& engine = world->host().engine();
  // Frames are driven directly to control each time step, and the server holds its answer
  // meanwhile, so only the watchdog can produce a report here.
  for (float dt : c.frames) engine.Frame(dt);
  EXPECT_EQ(r.values.size(), c.timedOut ? 1u : 0u);
  server.SetMode(BackendServer::Mode::Normal);
  // Makes sure the request has reached the server before the network is drained.
  ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
  // Brings in the answer without advancing game time. Waiting through ordinary frames could push
  // the 3.9 s case over the limit.
  DrainNetwork();
  // Adds only 0.02 s of scaled time, so the 3.9 s case stands at 3.92 s, still below the limit.
  engine.Frame(0.01f);
  world->host().RunFrames(5);
  engine::Time::SetTimeScale(1);
  if (c.timedOut) {
    EXPECT_EQ(r.values, (std::vector<Report>{{false, ERROR_CODE::ERR_TIMEOUT}}));
    EXPECT_EQ(Count("LOGIN_TIMEOUT"), 1u);
    EXPECT_EQ(Count("LOGIN_SUCCESS"), 0u);
    // Ignoring the late answer covers its data too: its unique id must not be stored after the
    // time-out was reported.
    EXPECT_FALSE(settings().HasKey(StaticData::USER_UNIQUE_ID));
  } else {
    EXPECT_EQ(r.values, (std::vector<Report>{{true, ERROR_CODE::SUCCESS}}));
    EXPECT_EQ(Count("LOGIN_TIMEOUT"), 0u);
    EXPECT_TRUE(settings().HasKey(StaticData::USER_UNIQUE_ID));
  }
  EXPECT_FALSE(world->config().IsRequestInProgress);
}

// Seven frames of 0.25 s make 3.5 s at scale 2, and one of 0.2 s brings that to 3.9 s. Eight of
// 0.25 s make exactly 4.0 s, which already counts as timed out. The last case adds 0.1 s to the
// first, giving 4.1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginWatchdog,
    ::testing::Values(WatchdogCase{"answer_at_3_9s", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.2f}, false},
                      WatchdogCase{"answer_at_4_0s", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, true},
                      WatchdogCase{"answer_at_4_1s",
                                   {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.2f, 0.1f},
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFlow, WatchdogNeverFiresWhilePaused) {
  server.SetMode(BackendServer::Mode::Hang);
  Reports r;
  world->config().RequestLoginUserData(r.Callback());
  engine::Time::SetTimeScale(0);
  // Forty frames of 0.25 s are 10 s unscaled, well past the 4 s limit, but at scale 0 they add
  // nothing to the watchdog.
  for (int i = 0; i < 40; ++i) world->host().engine().Frame(0.25f);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(r.values.empty());
  // The same login is still waiting, so releasing the server completes it with no new request.
  server.SetMode(BackendServer::Mode::Normal);
  ASSERT_TRUE(world->RunUntil([&] { return !r.values.empty(); }));
  EXPECT_EQ(r.values.front(), (Report{true, ERROR_CODE::SUCCESS}));
}

TEST_F(LoginFlow, SecondLoginWhileOneRunsIsRefused) {
  Reports first, second;
  world->config().RequestLoginUserData(first.Callback());
  world->config().RequestLoginUserData(second.Callback());
  // The second caller is answered at once through its own callback, and the first login carries on
  // undisturbed.
  EXPECT_EQ(second.values, (std::vector<Report>{{false, ERROR_CODE::ERR_REQUEST_IN_PROGRESS}}));
  EXPECT_EQ(Count("LOGIN_ALREADY_IN_PROGRESS"), 1u);
  ASSERT_TRUE(world->RunUntil([&] { return !first.values.empty() && !world->config().IsRequestInProgress; }));
  // Counted after the first login has ended, so a second one that had been queued rather than
  // refused would be seen.
  EXPECT_EQ(server.RequestCount("/users/login"), 1u);
}

// The order of the checks matters: if the flag were set before the login method is examined, this
// refusal would leave it set and the guest login below would be turned away as already in
// progress.
TEST_F(LoginFlow, UnsupportedMediumIsRefusedBeforeTheFlagIsSet) {
  world->config().UserProfile.LoginMethod = LoginType::Apple;
  Reports r;
  world->config().RequestLoginUserData(r.Callback());
  EXPECT_EQ(r.values, (std::vector<Report>{{false, ERROR_CODE::ERR_SERVER_ERROR}}));
  EXPECT_FALSE(world->config().IsRequestInProgress);
  world->config().UserProfile.LoginMethod = LoginType::Guest;
  Reports again;
  ASSERT_TRUE(DoLogin(again));
  EXPECT_EQ(again.values.front(), (Report{true, ERROR_CODE::SUCCESS}));
  // Only the guest login reached the server; the refused one was stopped on the device.
  EXPECT_EQ(server.RequestCount("/users/login"), 1u);
}

struct BadAnswerCase {
  const char* name;
  BackendServer::Mode mode;
  bool refused;  // status "error" instead of a mode
  // For a refused login the expected report is a success, since the game goes on from the local
  // save. The refusal itself is visible only in the event.
  Report report;
  const char* event;
};

class LoginBadAnswer : public LoginFlow, public ::testing::WithParamInterface<BadAnswerCase> {};

TEST_P(LoginBadAnswer, ReportsOnceAndClearsTheFlag) {
  const auto& c = GetParam();
  server.SetMode(c.mode);
  if (c.refused) server.SetLoginRefused("Account locked");
  // Level 6 exists only in this file, so finding it in the live record later proves that the save
  // was loaded.
  ASSERT_TRUE(Tobrel::Demo::FileHandler::SaveToJSON(RecordAtLevel(6, 20), StaticData::ServerData));
  Reports r;
  ASSERT_TRUE(DoLogin(r));
  EXPECT_EQ(r.values, (std::vector<Report>{c.report})) << c.name;
  EXPECT_EQ(Count(c.event), 1u) << c.name;
  // The refused case records LOGIN_SUCCESS as well as LOGIN_REQUEST_FAILED, so neither event alone
  // tells how the server answered.
  EXPECT_EQ(Count("LOGIN_SUCCESS"), c.report.first ? 1u : 0u) << c.name;
  EXPECT_FALSE(world->config().IsRequestInProgress);
  // Holds for the refused case too: a true report does not mean that an identifier was received.
  EXPECT_FALSE(settings().HasKey(StaticData::USER_UNIQUE_ID));
  // A refused login continues from the local save.
  if (c.refused) {
    EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 6);
  }
}

// A transport failure is recorded as LOGIN_SERVER_ERROR, whereas an answer that arrives but cannot
// be read is recorded as LOGIN_REQUEST_FAILED. The player's report is the same for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginBadAnswer,
    ::testing::Values(
        BadAnswerCase{"transport_failure", BackendServer::Mode::Fail, false, {false, ERROR_CODE::ERR_SERVER_ERROR},
                      "LOGIN_SERVER_ERROR"},
        // An answer that cannot be read is a failed login, not a success.
        BadAnswerCase{"garbage", BackendServer::Mode::Garbage, false, {false, ERROR_CODE::ERR_SERVER_ERROR},
                      "LOGIN_REQUEST_FAILED"},
        BadAnswerCase{"wrong_key", BackendServer::Mode::WrongKey, false, {false, ERROR_CODE::ERR_SERVER_ERROR},
                      "LOGIN_REQUEST_FAILED"},
        BadAnswerCase{"refused", BackendServer::Mode::Normal, true, {true, ERROR_CODE::SUCCESS}, "LOGIN_REQUEST_FAILED"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginFlow, AnswerWithoutSomeFieldsKeepsStoredValues) {
  settings().SetString(StaticData::USER_REFERRAL_CODE, "OLDREF");
  server.SetHandler("/users/login", [this](const BackendServer::Request&) {
    nlohmann::json answer = {{"status", "Success"},
                             {"data", {{"uniqueId", "u-77"}, {"_id", "i-77"}, {"userName", ""}, {"gameData", {}}}}};
    // A custom answer must be encrypted with the server's key, otherwise the client would reject
    // it as unreadable and the field handling would not be reached.
    return BackendServer::Answer{200, server.Encrypt(answer.dump()), "text/plain"};
  });
  Reports r;
  ASSERT_TRUE(DoLogin(r));
  EXPECT_EQ(settings().GetString(StaticData::USER_UNIQUE_ID), "u-77");
  // A field missing from the answer leaves the stored value alone instead of blanking it, and a
  // log line names the field.
  EXPECT_EQ(settings().GetString(StaticData::USER_REFERRAL_CODE), "OLDREF");
  EXPECT_TRUE(world->HasLog("Field 'referCode' not found in the received JSON data."));
  EXPECT_EQ(Count("LOGIN_EXISTING_USER"), 1u);  // no "isNewUser": an existing user
  // "gameData" of {} is no record: the current one stays.
  EXPECT_EQ(world->owner().UserData.CurrentData.PowerUpData.size(), 6u);
}

TEST_F(LoginFlow, RestoreAtLevelOneResetsCoins) {
  ServerData record;
  record.AddDefault();
  record.CurrentData.TotalCoins = 900;
  world->config().RestoreData(&record);
  // At level one the 900 coins of the record are replaced by the configured starting amount, both
  // in the live record and in the settings.
  EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, FirebaseData::ConstantData().InitialCoins);
  EXPECT_EQ(settings().GetInt(StaticData::USER_COINS), FirebaseData::ConstantData().InitialCoins);
  record.CurrentData.CurrentLevelIndex = 4;
  record.CurrentData.TotalCoins = -5;
  world->config().RestoreData(&record);
  // Above level one the coins are taken as they are, even -5. The settings still hold the amount
  // from the first restore, so a negative balance is not copied there.
  EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, -5);
  EXPECT_EQ(settings().GetInt(StaticData::USER_COINS), FirebaseData::ConstantData().InitialCoins);
}

TEST_F(LoginFlow, IdentifiersNeverReachTheLogInClear) {
  Reports r;
  ASSERT_TRUE(DoLogin(r));
  // Read before the deletion is requested, because a successful deletion may remove it from the
  // settings.
  const std::string unique = settings().GetString(StaticData::USER_UNIQUE_ID);
  // Searching the log for an empty identifier would prove nothing, so the test stops here if none
  // was stored.
  ASSERT_FALSE(unique.empty());
  Reports d;
  // The deletion is run so that its log output is searched along with that of the login.
  world->config().DeleteUserData(d.Callback());
  ASSERT_TRUE(world->RunUntil([&] { return !d.values.empty(); }));
  EXPECT_FALSE(world->HasLog(unique));
  EXPECT_FALSE(world->HasLog(world->config().DeviceID));
}
