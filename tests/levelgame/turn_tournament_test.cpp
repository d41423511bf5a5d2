// The tournament score update of a won level: the switch, the form on a real local server, and
// the order of its callbacks.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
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
#include "turn_world.h"

namespace {

using levelflow_test::World;

TEST(TournamentUpdate, PostsTheStarsAndCompletesBeforeItAnswers) {
  httplib::Server server;
  std::mutex mutex;
  std::string userId, score;
  server.Post("/score", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    userId = req.get_param_value("userId");
    score = req.get_param_value("score");
    res.set_content("updated", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });

  std::vector<std::string> calls;
  {
    engine::HttpClient client;
    engine::HttpClient::SetCurrent(&client);
    TournamentScoreUpdate update;
    update.Post(
        "http://127.0.0.1:" + std::to_string(port) + "/score", "player-42", 3,
        [&](bool ok) { calls.push_back(ok ? "done ok" : "done failed"); },
        [&](const std::string& body) { calls.push_back("answer " + body); });
    for (int i = 0; i < 500 && calls.size() < 2; ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine::HttpClient::SetCurrent(nullptr);
  }
  server.stop();
  thread.join();
  EXPECT_EQ(calls, (std::vector<std::string>{"done ok", "answer updated"}));
  EXPECT_EQ(userId, "player-42");
  EXPECT_EQ(score, "3");
}

TEST(TournamentUpdate, NothingIsSentWithoutATournament) {
  World world;
  auto* ui = world.Make<Kelvra_UIHandler>("UIHandler");
  std::vector<bool> answers;
  ui->ScoreUpdateRequestForTournament([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(world.HasLog("Score Update API"));
}

// The win's update through the level's interface, against a local backend.
class TournamentWin : public ::testing::Test {
 protected:
  World world;
  httplib::Server server;
  std::thread thread;
  int status = 200;
  int port = 0;
  int collected = 0;
  std::vector<bool> answers;

  void SetUp() override {
    server.Post("/analytics/purchaseHistory", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content("answer", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    auto* config = world.Make<ServerDataConfig>("ServerDataConfig");
    ASSERT_TRUE(config->UseBackend({"http://127.0.0.1:" + std::to_string(port), ""}));
    engine::SettingsStore::Current().SetString(StaticData::USER_ID, "user-123456789");
    world.SetLevelShape(1, 3);
    PlayingScore::Build(nullptr)->SetProgressBar(1600);  // three stars
    LevelFlowHooks::IsTournamentActive = [] { return true; };
    LevelFlowHooks::AddStarCollectCount = [this](int stars) { collected += stars; };
  }
  void TearDown() override {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  void Send() {
    auto* ui = world.Make<Kelvra_UIHandler>("UIHandler");
    ui->ScoreUpdateRequestForTournament([this](bool ok) { answers.push_back(ok); });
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
  EXPECT_TRUE(world.HasLog("User Score Updated In API : answer"));
  EXPECT_FALSE(world.HasLog("user-123456789"));  // the id is never logged in clear
}

TEST_F(TournamentWin, AFailedUpdateCountsNoStars) {
  status = 500;
  Send();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(collected, 0);
  EXPECT_TRUE(world.HasLog("Error Score Updated In API"));
}

}  // namespace
