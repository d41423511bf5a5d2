// The tournament score update of a won level: the switch, the form on the local backend, the
// order of its callbacks, and which answers count as confirmed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/ServerAPI.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/TournamentScoreUpdate.h"
#include "support/BackendServer.h"
#include "turn_world.h"

namespace {

using levelflow_test::World;

// Post takes no client, so the test installs one as current and polls it by hand, as no engine
// runs frames here. The completion flag is expected before the answer's text.
TEST(TournamentUpdate, PostsTheStarsAndCompletesBeforeItAnswers) {
  testsupport::BackendServer server;
  server.AddUser({.uniqueId = "unique-42", .id = "player-42"});
  std::vector<std::string> calls;
  {
    engine::HttpClient client;
    engine::HttpClient::SetCurrent(&client);
    TournamentScoreUpdate update;
    update.Post(
        server.Url("/analytics/purchaseHistory"), "player-42", 3,
        [&](bool ok) { calls.push_back(ok ? "done ok" : "done failed"); },
        [&](bool ok, const std::string& text) { calls.push_back((ok ? "answer " : "error ") + text); });
    // Waits at most 500 x 5 ms, about 2.5 s, and leaves once both callbacks have run. If one never
    // comes, the comparison below fails instead of the test hanging.
    for (int i = 0; i < 500 && calls.size() < 2; ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The current client is a raw pointer to a local, so it is cleared before the scope ends and
    // leaves it dangling.
    engine::HttpClient::SetCurrent(nullptr);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"done ok", R"(answer {"status":"Success"})"}));
  auto sent = server.RequestsTo("/analytics/purchaseHistory");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Field("userId"), "player-42");
  EXPECT_EQ(sent[0].Field("score"), "3");
}

TEST(TournamentUpdate, AStalledBackendEndsByTheTimeOut) {
  testsupport::BackendServer server;
  server.SetMode(testsupport::BackendServer::Mode::Hang);
  std::vector<std::string> calls;
  {
    engine::HttpClient client;
    engine::HttpClient::SetCurrent(&client);
    TournamentScoreUpdate update;
    // The 200 ms limit replaces the default so that it expires well inside the loop's 400 x 5 ms,
    // about 2 s. The ten-second default would outlast the loop and is only compared as a constant
    // below.
    update.Post(
        server.Url("/analytics/purchaseHistory"), "player-42", 3,
        [&](bool ok) { calls.push_back(ok ? "done ok" : "done failed"); },
        [&](bool ok, const std::string&) { calls.push_back(ok ? "answer ok" : "answer failed"); },
        std::chrono::milliseconds(200));
    for (int i = 0; i < 400 && calls.size() < 2; ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine::HttpClient::SetCurrent(nullptr);
  }
  // A time-out still runs both callbacks, in the same order as a success, so a caller waiting on
  // either one is released.
  EXPECT_EQ(calls, (std::vector<std::string>{"done failed", "answer failed"}));
  EXPECT_EQ(TournamentScoreUpdate::kTimeout, std::chrono::seconds(10));
}

TEST(TournamentUpdate, NothingIsSentWithoutATournament) {
  World world;
  auto* ui = world.Make<Kelvra_UIHandler>("UIHandler");
  std::vector<bool> answers;
  ui->ScoreUpdateRequestForTournament([&](bool ok) { answers.push_back(ok); });
  // Read without running a frame: with no tournament hook installed, the refusal comes inside the
  // call itself.
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(world.HasLog("Score Update API"));
}

// The win's update through the level's interface, against the local backend.
class TournamentWin : public ::testing::Test {
 protected:
  World world;
  testsupport::BackendServer server;
  int collected = 0;
  // Send stops waiting as soon as this is non-empty, so it must be cleared before a second Send in
  // the same test.
  std::vector<bool> answers;
  Kelvra_UIHandler* ui = nullptr;

  void SetUp() override {
    auto* config = world.Make<ServerDataConfig>("ServerDataConfig");
    ASSERT_TRUE(config->UseBackend({server.BaseUrl(), ""}));
    engine::SettingsStore::Current().SetString(StaticData::USER_ID, "user-123456789");
    server.AddUser({.uniqueId = "unique-123456789", .id = "user-123456789"});
    world.SetLevelShape(1, 3);
    PlayingScore::Build(nullptr)->SetProgressBar(1600);  // three stars
    LevelFlowHooks::IsTournamentActive = [] { return true; };
    // Adds up instead of storing the last value, so counting three stars twice would show as 6.
    LevelFlowHooks::AddStarCollectCount = [this](int stars) { collected += stars; };
  }
  void Send() {
    if (!ui) ui = world.Make<Kelvra_UIHandler>("UIHandler");
    ui->ScoreUpdateRequestForTournament([this](bool ok) { answers.push_back(ok); });
    // Runs up to 1000 frames with a 2 ms pause each, which gives the server at least 2 s of real
    // time. An answer given inside the call ends the loop before its first frame.
    for (int i = 0; i < 1000 && answers.empty(); ++i) {
      world.host().RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(TournamentWin, TakenStarsCountForTheTournament) {
  Send();
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  EXPECT_EQ(collected, 3);
  EXPECT_TRUE(world.HasLog("  Star = 3"));
  EXPECT_TRUE(world.HasLog(R"(User Score Updated In API : {"status":"Success"})"));
  EXPECT_FALSE(world.HasLog("user-123456789"));  // the id is never logged in clear
}

// Only a decrypted "Success" counts: a server error, garbage, the wrong key or another status fail.
TEST_F(TournamentWin, AnUnconfirmedUpdateCountsNoStars) {
  using Mode = testsupport::BackendServer::Mode;
  // The passes share one world, handler and server. The star total is not reset between them, so a
  // 0 after each pass also covers the passes before it.
  for (const Mode mode : {Mode::Fail, Mode::Garbage, Mode::WrongKey, Mode::Normal}) {
    SCOPED_TRACE(static_cast<int>(mode));
    server.SetMode(mode);
    // Normal mode would succeed by itself, so it gets its own answer: HTTP 200 and correctly
    // encrypted, but with a status that differs from the accepted one only in its capital letter.
    if (mode == Mode::Normal)
      server.SetHandler("/analytics/purchaseHistory", [this](const testsupport::BackendServer::Request&) {
        return testsupport::BackendServer::Answer{200, server.EncryptTournament(R"({"status":"success"})")};
      });
    answers.clear();
    Send();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(collected, 0);
    EXPECT_TRUE(world.HasLog("Error Score Updated In API : "));
  }
}

TEST_F(TournamentWin, WithoutAUserIdNothingIsSent) {
  engine::SettingsStore::Current().SetString(StaticData::USER_ID, "");
  Send();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  // The tournament hook from SetUp is still active, so the refusal comes from the user id, and it
  // comes before any request reaches the server.
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(collected, 0);
}

}  // namespace
