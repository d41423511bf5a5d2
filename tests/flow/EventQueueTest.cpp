// The three backend queues against the loopback server: files left by an earlier run are sent
// oldest first and emptied one record per request, a failure keeps the head, and each queue's
// watchdog aborts a hanging request at its limit of scaled time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "FlowWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/EventQueue.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/services/FirebaseConfig.h"
#include "support/BackendServer.h"
#include "support/ScopedEnv.h"

namespace {

using flowtest::FlowOptions;
using flowtest::FlowWorld;
using testsupport::BackendServer;
using Tobrel::Demo::FileHandler;

struct Queue {
  const char* name;
  const char* file;
  const char* listKey;
  const char* path;
  const char* orderField;  // the form field that tells the records apart
  float limit;             // watchdog, seconds of scaled time
  EventQueue* (*instance)();
};

const Queue kQueues[] = {
    {"game events", "GameEventData", "EventStore", "/analytics/purchaseHistory", "event_id", 5,
     [] { return static_cast<EventQueue*>(GameEventHandle::Instance()); }},
    {"analytics events", "GAME_EVENTDATA", "Events", "/analytics/analyticsData", "gameData", 4,
     [] { return static_cast<EventQueue*>(UserEventHandle::Instance()); }},
    {"play records", "AnalyticsData", "LevelDataCollection", "/analytics/analyticsData", "gameData", 6,
     [] { return static_cast<EventQueue*>(Tobrel::Scripts::CommonData::AnalyticsHandle::Instance()); }},
};

class EventQueues : public ::testing::Test {
 protected:
  void SetUp() override { engine::HttpClient::SetCurrent(&client); }
  void TearDown() override {
    world.reset();
    engine::HttpClient::SetCurrent(nullptr);
  }
  // A session whose `queue` file holds three records (none when `records` is false).
  void Start(const Queue* queue) {
    world = std::make_unique<FlowWorld>(FlowOptions{.online = true});
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "unique-queue-1");
    if (!server.FindUserByUniqueId("unique-queue-1")) server.AddUser({.uniqueId = "unique-queue-1", .id = "id-queue-1"});
    if (queue) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (int i = 1; i <= 3; ++i)
        list.push_back({{"EventName", "E" + std::to_string(i)}, {"EventID", std::to_string(i)}, {"n", i}});
      nlohmann::ordered_json file{{queue->listKey, list}};
      ASSERT_TRUE(FileHandler::SaveToJSON(file.dump(), queue->file));
    }
    world->StartGameAt(3);
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 600) { return world->RunUntil(done, frames); }

  BackendServer server;
  testsupport::ScopedEnv url{"FENNICK_BACKEND_URL", server.BaseUrl().c_str()};
  engine::HttpClient client;
  std::unique_ptr<FlowWorld> world;
};

TEST_F(EventQueues, WithoutFilesNothingIsSent) {
  Start(nullptr);
  world->RunSeconds(2);
  for (const Queue& q : kQueues) EXPECT_EQ(server.RequestCount(q.path), 0u) << q.name;
}

TEST_F(EventQueues, ThreeRecordsAreSentOldestFirstAndTheFileEmptied) {
  for (const Queue& q : kQueues) {
    SCOPED_TRACE(q.name);
    server.ClearRequests();
    Start(&q);
    ASSERT_TRUE(
        RunUntil([&] { return q.instance() && q.instance()->Records().empty() && !q.instance()->IsSending(); }));
    auto requests = server.RequestsTo(q.path);
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const std::string field = *requests[i].Field(q.orderField);
      EXPECT_NE(field.find(std::to_string(i + 1)), std::string::npos) << field;
      EXPECT_EQ(requests[i].Field("uniqueId"), "unique-queue-1");
    }
    auto saved = FileHandler::ReadFile(q.file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(nlohmann::json::parse(*saved)[q.listKey].size(), 0u);
    if (q.instance() == UserEventHandle::Instance()) {
      EXPECT_TRUE(world->HasLog("Event data saved: 0 events"));
    } else {
      EXPECT_TRUE(world->HasLog(std::string(q.instance() == GameEventHandle::Instance() ? "CreditCoin" : "LevelAPI") +
                                " Request Break"));
    }
    world.reset();
  }
  // The backend kept what the queues delivered.
  EXPECT_EQ(server.EventCount("game"), 3u);
  EXPECT_EQ(server.EventCount("analytics"), 6u);
}

// The analytics events' file is written only once the game has started; the play records say
// when nothing is left to send.
TEST_F(EventQueues, EventFileWaitsForTheGameToStart) {
  Start(nullptr);
  ASSERT_TRUE(RunUntil([] { return UserEventHandle::Instance() && FirebaseConfig::IsGameStarted(); }));
  EXPECT_TRUE(world->HasLog("No More Data Available!"));
  server.SetMode(BackendServer::Mode::Hang);
  FirebaseConfig::Instance()->OnGameStarted = false;
  UserEventHandle::Instance()->AddRecord({{"EventName", "early"}});
  EXPECT_FALSE(FileHandler::FileExits("GAME_EVENTDATA"));
  FirebaseConfig::Instance()->OnGameStarted = true;
  UserEventHandle::Instance()->AddRecord({{"EventName", "late"}});
  EXPECT_TRUE(FileHandler::FileExits("GAME_EVENTDATA"));
  server.SetMode(BackendServer::Mode::Normal);
}

TEST_F(EventQueues, AFailureKeepsTheHeadAndAHangIsCutByTheWatchdog) {
  for (auto mode : {BackendServer::Mode::Fail, BackendServer::Mode::Hang}) {
    server.SetMode(mode);
    for (const Queue& q : kQueues) {
      SCOPED_TRACE(std::string(q.name) + (mode == BackendServer::Mode::Hang ? " hang" : " fail"));
      server.ClearRequests();
      Start(&q);
      ASSERT_TRUE(RunUntil([&] { return q.instance() && q.instance()->IsSending(); }, 120));
      if (mode == BackendServer::Mode::Hang) {
        // The server must hold the request before the scaled clock runs (the transport advances
        // on Poll): on a loaded machine a fast run of frames could cut it before it arrives.
        for (int i = 0; i < 500 && server.RequestCount(q.path) == 0; ++i) {
          client.Poll();
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(server.RequestCount(q.path), 1u);
        // Scaled time: the limit passes in frames of 1/60 s, whatever the wall clock.
        world->RunSeconds(q.limit - 0.2f);
        EXPECT_TRUE(q.instance()->IsSending());
        world->RunSeconds(0.4f);
        EXPECT_FALSE(q.instance()->IsSending());
        if (q.instance() == UserEventHandle::Instance()) {
          EXPECT_TRUE(world->HasLog("<color=yellow>EventDataRequest request timeout after 4s.</color>"));
          EXPECT_TRUE(world->HasLog("<color=red>Error sending event data: Timeout</color>"));
        } else {
          const std::string label = q.instance() == GameEventHandle::Instance() ? "CreditCoin" : "LevelAPI";
          EXPECT_TRUE(world->HasLog(label + " Timeout occurred. Aborting request."));
          // Each frame of the watch is logged with the elapsed scaled time.
          EXPECT_TRUE(world->HasLog(label + " Request : 1"));
        }
      } else {
        ASSERT_TRUE(RunUntil([&] { return !q.instance()->IsSending(); }));
      }
      world->RunSeconds(1);
      EXPECT_EQ(server.RequestCount(q.path), 1u);
      EXPECT_EQ(q.instance()->Records().size(), 3u);
      auto saved = FileHandler::ReadFile(q.file);
      ASSERT_TRUE(saved);
      EXPECT_EQ(nlohmann::json::parse(*saved)[q.listKey].size(), 3u);
      world.reset();
    }
  }
  server.SetMode(BackendServer::Mode::Normal);
}

}  // namespace
