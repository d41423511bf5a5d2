// The star tournament against the local backend: the request door's endings, the button's states
// per answer, the countdown texts, the flying stars, the leaderboard and the reward claim.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "FlowWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/backend/APIManager.h"
#include "src/backend/EventQueue.h"
#include "src/backend/ServerAPI.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/InputController.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/FirebaseConfig.h"
#include "src/services/FirebaseData.h"
#include "src/ui/DashboardAutoOpen.h"
#include "src/ui/MenuManager.h"
#include "src/ui/TournamentHooks.h"
#include "src/ui/TournamentManager.h"
#include "src/ui/TournamentWindows.h"
#include "support/BackendServer.h"

namespace {

using testsupport::BackendServer;
using Tobrel::Scripts::CommonUI::DashboardAutoOpen;
using Tobrel::Scripts::CommonUI::MenuManager;
using Tobrel::Scripts::CommonUI::Tournament;
using Tobrel::Scripts::CommonUI::TournamentManager;
using Tobrel::Scripts::CommonUI::TournamentReward;
using json = nlohmann::json;

// Stored as the player's id and given to one row of the board, which is how the own row is
// recognised.
constexpr const char* kMe = "me-0001";
constexpr const char* kPath = "/analytics/purchaseHistory";

json Player(const std::string& id, int rank, double score) {
  return {{"userId", id}, {"userName", "P" + id}, {"userRank", rank}, {"score", score}};
}

// The "data" of an answer with the player at `ownRank` (0: absent) among five players.
json Board(bool active, int ownRank, bool completed = false, const std::string& id = "t-1") {
  json users = json::array();
  // Scores fall from 39 at rank 1 to 35 at rank 5. An ownRank of 0 matches no row, so the board
  // still has five players, none of them this one.
  for (int r = 1; r <= 5; ++r)
    users.push_back(r == ownRank ? Player(kMe, r, 40.0 - r) : Player("other-" + std::to_string(r), r, 40.0 - r));
  return {{"tournament", {{"_id", id}, {"tournamentName", "STAR RUSH"}, {"isActive", active}}},
          {"timeDifferenceInSeconds", active ? 3725 : 0},
          {"getLeaderBoard", {{"users", users}, {"IsLeaderboardCompleted", completed}}}};
}

// The whole message as it reads after decryption. The server's default board is set as the bare
// data, while a handler written by a test has to send this full form.
std::string Answer(const json& data) { return json{{"status", "Success"}, {"data", data}}.dump(); }

// The server is declared before the world, so it is destroyed after it and still stands while the
// world shuts down. SetUp gives it a running board with the player at rank 3; a test that needs
// another first answer changes the server before EnterMap.
class TournamentFlow : public ::testing::Test {
 protected:
  BackendServer server;
  std::unique_ptr<flowtest::FlowWorld> world;

  void SetUp() override {
    flowtest::FlowOptions options;
    options.online = true;
    world = std::make_unique<flowtest::FlowWorld>(options);
    server.SetTournamentData(Board(true, 3).dump());
  }
  // The map at the unlock level against the local backend, the introduction already seen.
  void EnterMap(bool firstEntry = false) {
    // The backend address, the player's id and the intro key are all set before the map loads,
    // because the map's first tournament request goes out on entry and would otherwise miss them.
    world->StartGameAt(FirebaseData::Data().TournamentData.TournamentUnlockIndex);
    ServerDataConfig* backend = ServerDataConfig::Instance();
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->UseBackend({server.BaseUrl(), ""}));
    engine::SettingsStore::Current().SetString(StaticData::USER_ID, kMe);
    engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 1);
    FirebaseConfig::Instance()->IsGameLaunch = firstEntry;
    world->Load("map");
  }
  // Runs frames with the server's thread getting real time.
  bool Until(const std::function<bool()>& pred, int frames = 900) {
    // The predicate is asked before each frame and once after the last, so a condition that
    // already holds costs no frame. The sleep is real time, because frames alone can run faster
    // than the server's thread answers. The default 900 frames allow at least 0.27 s of it.
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      world->host().RunFrames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return pred();
  }
  TournamentManager& manager() { return *TournamentManager::Instance(); }
  std::string Caption() { return manager().TournamentText->text; }
  MenuManager& menu() { return *MenuManager::Instance(); }
  void SetRewards(int ranks) {
    auto data = FirebaseData::Data();
    data.TournamentData.tournamentRewards.clear();
    for (int r = 1; r <= ranks; ++r) {
      ServerDataExtension::PowerUpData coins;
      coins.PowerUpTypes = ServerDataExtension::PowerUpType::Coins;
      // Rank 1 gets 300 coins, rank 2 gets 200 and rank 3 gets 100; a fourth rank would get 0, so
      // ranks stays at 3 or below.
      coins.Count = 100 * (4 - r);
      data.TournamentData.tournamentRewards.push_back({{coins}});
    }
    FirebaseData::SetData(data);
  }
};

TEST(TournamentText, CountdownTexts) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and from an hour up the seconds are dropped.
  // Below a minute the minutes are still written, as 00m, and zero or less reads Finished.
  const std::pair<int, const char*> cases[] = {{3725, "1h 2m"}, {3600, "1h 0m"}, {125, "2m 5s"},  {60, "1m 0s"},
                                               {45, "00m 45s"}, {0, "Finished"}, {-3, "Finished"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TournamentManager::TimeText(seconds), text) << seconds;
}

// Viewport 1000 high, rows 100, margin 100: visible strictly inside (-450, 450); pinned to an edge
// from +-450 out.
TEST(TournamentText, PinnedRowPlacement) {
  using Tobrel::Scripts::CommonUI::ScrollViewVisibility;
  struct Case {
    float y;
    bool shown, moved;
    float at;
  } cases[] = {{0, false, false, 0},   {449, false, false, 0},   {450, true, true, 450},
               {700, true, true, 450}, {-450, true, true, -450}, {-800, true, true, -450}};
  for (const Case& c : cases) {
    const auto p = ScrollViewVisibility::Place(c.y, 1000, 100, 100);
    EXPECT_EQ(p.pinnedShown, c.shown) << c.y;
    EXPECT_EQ(p.moved, c.moved) << c.y;
    if (c.moved) {
      EXPECT_FLOAT_EQ(p.y, c.at) << c.y;
    }
  }
}

TEST(TournamentText, RecordsReadByNameWithDefaults) {
  // The text leaves out the time and the completed flag, and the checks below show that they come
  // out as 0 and false.
  auto data = TournamentData::Parse(R"({"status":"Success","data":{"tournament":{"_id":"x","isActive":true},
      "getLeaderBoard":{"users":[{"userId":"a","userRank":2,"score":7.5}]}}})");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->status, "Success");
  EXPECT_EQ(data->data.timeDifferenceInSeconds, 0);
  EXPECT_FALSE(data->data.getLeaderBoard.IsLeaderboardCompleted);
  ASSERT_EQ(data->data.getLeaderBoard.users.size(), 1u);
  EXPECT_EQ(data->data.getLeaderBoard.users[0].userRank, 2);
  EXPECT_EQ(data->FindUser(""), nullptr);
  EXPECT_FALSE(TournamentData::Parse("[1,2]"));
}

// Every request ends in one completion, then one answer; only a decrypted "Success" succeeds.
TEST_F(TournamentFlow, TheDoorEndsEachRequestOnceAndChecksTheStatus) {
  EnterMap();
  // The map's own request has to be over first, or it could still be running when the server's
  // mode changes.
  ASSERT_TRUE(Until([&] { return Caption() == "STAR RUSH"; }));
  using Mode = BackendServer::Mode;
  struct Case {
    const char* name;
    Mode mode;
    const char* status;  // answered by hand when set
    bool success;
  } cases[] = {
      {"success", Mode::Normal, nullptr, true},       {"lower-case status", Mode::Normal, "success", false},
      {"error status", Mode::Normal, "error", false}, {"server error", Mode::Fail, nullptr, false},
      {"garbage", Mode::Garbage, nullptr, false},     {"wrong key", Mode::WrongKey, nullptr, false},
      {"stalled", Mode::Hang, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.SetMode(c.mode);
    if (c.status)
      server.SetHandler(kPath, [this, status = std::string(c.status)](const BackendServer::Request&) {
        // The body is properly encrypted and the HTTP code is 200, so the status text alone makes
        // the request fail: the match is case-sensitive, and success is not Success.
        return BackendServer::Answer{200, server.EncryptTournament(json{{"status", status}}.dump())};
      });
    else
      server.ClearHandler(kPath);
    std::vector<std::string> calls;
    APIManager::Post(
        {{"userId", kMe}, {"isRewardCollected", "false"}}, server.Url(kPath),
        [&](bool ok, const std::string&) { calls.push_back(ok ? "answer ok" : "answer failed"); },
        [&](bool ok) { calls.push_back(ok ? "done ok" : "done failed"); });
    // The stalled one ends by the 10 s time-out.
    ASSERT_TRUE(Until([&] { return calls.size() >= 2; }, 60 * 12));
    // Two calls are already in. The extra frames give a repeated completion time to show itself,
    // and the comparison of the whole list then fails on a third entry or on the wrong order.
    world->host().RunFrames(30);
    const std::string ending = c.success ? "ok" : "failed";
    EXPECT_EQ(calls, (std::vector<std::string>{"done " + ending, "answer " + ending}));
    server.SetMode(Mode::Normal);
  }
  // Without the door nothing is sent, and both still report.
  auto door = APIManager::OnMakePostRequest;
  APIManager::OnMakePostRequest = nullptr;
  std::vector<bool> calls;
  APIManager::Post(
      {}, server.Url(kPath), [&](bool ok, const std::string&) { calls.push_back(ok); },
      [&](bool ok) { calls.push_back(ok); });
  EXPECT_EQ(calls, (std::vector<bool>{false, false}));
  // The door is static, so it is put back for whatever runs next.
  APIManager::OnMakePostRequest = door;
}

// One answer at a time into the manager, from a known state: caption, flags, stored rank.
TEST_F(TournamentFlow, AnswerTable) {
  EnterMap();
  ASSERT_TRUE(Until([&] { return Caption() == "STAR RUSH"; }));
  auto first = server.RequestsTo(kPath);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].Field("userId"), kMe);
  EXPECT_EQ(first[0].Field("isRewardCollected"), "false");
  world->RunSeconds(1.2f);

  // The fields up to staticEnded set up the case, the rest is what must come out. Each case starts
  // from stored rank 3, and a smaller number is better: 2 and 1 are rank-ups, 5 is not, and 0
  // means absent, so it is no rank-up though it is below 3.
  struct Case {
    const char* name;
    bool active;
    int ownRank;
    bool completed, rewardFlag, levelPlayed, staticEnded;
    const char* caption;
    bool tournamentActive, needsOpen, rankUp, finished, ended;
    int storedRank;
  } cases[] = {
      {"rank up 3 -> 2", true, 2, false, false, false, false, "STAR RUSH", true, true, true, false, false, 2},
      {"rank down 3 -> 5", true, 5, false, false, false, false, "STAR RUSH", true, false, false, false, false, 5},
      {"rank 1 from 3", true, 1, false, false, false, false, "STAR RUSH", true, true, true, false, false, 1},
      {"absent is no rank-up", true, 0, false, false, false, false, "STAR RUSH", true, false, false, false, false, 0},
      {"ended at rank 2", false, 2, false, false, false, false, "Event Finished!", false, true, false, true, false, 0},
      {"ended, absent", false, 0, false, false, true, false, "Event Finished!", false, true, false, true, false, 0},
      {"completed, not asked", true, 2, true, false, false, false, "Syncing...", false, false, false, false, false, 3},
      {"completed, acknowledged", false, 2, true, true, false, false, "Event Finished!", false, false, false, false,
       true, 3},
      {"new tournament after a level", true, 5, false, false, true, true, "Event Finished!", true, true, false, false,
       false, 5},
      {"new tournament, no level yet", true, 5, false, false, false, true, "Event Finished!", true, false, false, false,
       true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TournamentManager& m = manager();
    // Several of these flags are static and the manager is shared by all cases, so they are set
    // again here; otherwise one case's result would become the next one's input.
    m.IsEventFinished = false;
    m.IsTournamentNeedsToOpen = false;
    m.IsEventEnded = c.staticEnded;
    TournamentManager::IsStaticEventEnded = c.staticEnded;
    TournamentManager::isRewardCollected = c.rewardFlag;
    TournamentManager::isUserRankUp = false;
    TournamentManager::IsTournamentActive = false;
    APIManager::isLevelPlayed = c.levelPlayed;
    engine::SettingsStore::Current().SetInt(TournamentManager::PlayerRankKey, 3);
    m.TournamentText->SetText("Syncing...");
    m.TournamentResponse(true, Answer(Board(c.active, c.ownRank, c.completed)));
    world->RunSeconds(1.1f);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(TournamentManager::IsTournamentActive, c.tournamentActive);
    EXPECT_EQ(m.IsTournamentNeedsToOpen, c.needsOpen);
    EXPECT_EQ(TournamentManager::isUserRankUp, c.rankUp);
    EXPECT_EQ(m.IsEventFinished, c.finished);
    // After an ended event, a new running board asks to be opened and drops the ended flag only if
    // a level was played in between; without one the flag stays.
    EXPECT_EQ(m.IsEventEnded, c.ended);
    // A running board stores its own rank, even 0 when the player is absent. An ended one clears
    // the rank to 0, and a completed one leaves the 3 alone.
    EXPECT_EQ(TournamentManager::PlayerRank(), c.storedRank);
  }
}

// The level game and the player data reach the tournament's flags through the composition.
TEST_F(TournamentFlow, HooksReachTheTournamentFlags) {
  TournamentManager::IsTournamentActive = true;
  ServerData record;
  record.AddDefault();  // a reset to defaults ends the running tournament
  EXPECT_FALSE(TournamentManager::IsTournamentActive);
  TournamentManager::IsTournamentActive = true;
  ASSERT_TRUE(LevelFlowHooks::IsTournamentActive && LevelFlowHooks::AddStarCollectCount);
  EXPECT_TRUE(LevelFlowHooks::IsTournamentActive());
  LevelFlowHooks::AddStarCollectCount(3);
  EXPECT_EQ(TournamentManager::StarCollectCount, 3);
  // The flags are the event holder's.
  EXPECT_TRUE(UserEventHandle::IsTournamentActive);
  EXPECT_EQ(UserEventHandle::StarCollectCount, 3);
  ASSERT_TRUE(LevelFlowHooks::MarkLevelPlayed);
  LevelFlowHooks::MarkLevelPlayed();
  EXPECT_TRUE(APIManager::isLevelPlayed);
}

TEST_F(TournamentFlow, TwelveStarsFlySevenThenTheDashboardGoesOn) {
  TournamentManager::StarCollectCount = 12;
  EnterMap();
  ASSERT_TRUE(Until([&] { return TournamentManager::Instance() && manager().StarsFlown() > 0; }));
  // The count is taken when the flight starts, so the same stars do not fly again on the next
  // visit.
  EXPECT_EQ(TournamentManager::StarCollectCount, 0);
  ASSERT_TRUE(Until([&] { return world->IsOpen("MenuPlay"); }, 600));
  // Twelve collected stars still give seven in flight, with one sound for each. This is checked
  // after MenuPlay opens, when the flight is over.
  EXPECT_EQ(manager().StarsFlown(), 7);
  EXPECT_EQ(world->CountSounds("Tournament star"), 7);
}

// Tab's six stars are a developer shortcut: a shipped build has no such key.
TEST_F(TournamentFlow, TabPlaysStarsOnlyInDeveloperBuilds) {
  EnterMap();
  ASSERT_TRUE(Until([&] { return world->IsOpen("MenuPlay"); }, 900));
  world->host().Key(engine::Key::Tab, true);
  world->host().RunFrames(1);
  world->host().Key(engine::Key::Tab, false);
  world->RunSeconds(4);
#ifdef FENNICK_DEV
  EXPECT_EQ(manager().StarsFlown(), 6);
#else
  EXPECT_EQ(manager().StarsFlown(), 0);
#endif
}

TEST_F(TournamentFlow, AFailedOpenLetsTheDashboardGoOn) {
  // Set before the map loads, so the very first request fails. The sequence holds at the message
  // and goes on to MenuPlay once it is closed.
  server.SetMode(BackendServer::Mode::Fail);
  EnterMap(true);
  ASSERT_TRUE(Until([&] { return world->WindowShown("NoInternet"); }));
  EXPECT_EQ(Caption(), "No Internet ! Retry");
  ASSERT_TRUE(world->CloseWindow("NoInternet"));
  EXPECT_TRUE(Until([&] { return world->IsOpen("MenuPlay"); }, 300));
}

// An ended board with the player at rank 2: the window opens by itself with Continue; the claim is
// queued and saved before the tap, applied once, and never offered again for that tournament.
TEST_F(TournamentFlow, ClaimIsQueuedAndSavedBeforeTheTapAndAppliedOnce) {
  SetRewards(3);
  server.SetTournamentData(Board(false, 2).dump());
  // The board comes back completed only when the request itself says the reward was collected. So
  // the first fetch shows an ended, unclaimed board, and the claim's own request is answered as
  // acknowledged. A request without the field compares as not equal.
  server.SetHandler(kPath, [this](const BackendServer::Request& r) {
    const bool ack = r.Field("isRewardCollected") == std::optional<std::string>("true");
    return BackendServer::Answer{200, server.EncryptTournament(Answer(Board(false, 2, ack)))};
  });
  EnterMap();
  ASSERT_TRUE(Until([&] { return world->IsOpen("Tournament"); }));
  world->FinishOpening();
  auto* board = menu().GetPopupOpened<Tournament>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Until([&] { return board->RowCount() == 5; }, 10));
  EXPECT_TRUE(board->continueButton->gameObject().activeSelf());
  EXPECT_FALSE(board->closeButton->gameObject().activeSelf());

  const int coins = ServerDataExtension::GetTotalCoins();
  ASSERT_TRUE(world->Tap("Popups/Tournament/Panel/ContinueBtn"));
  ASSERT_TRUE(Until([&] { return world->IsOpen("TournamentReward"); }));
  world->FinishOpening();
  auto acks = server.RequestsTo(kPath);
  EXPECT_EQ(acks.back().Field("isRewardCollected"), "true");
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->PendingRewards.RewardData.size(), 1u);
  // Rank 2 gives 100 * (4 - 2) = 200 coins. They are in the saved record but not yet in the total,
  // so a game closed at this point still owes them.
  EXPECT_EQ(saved->PendingRewards.RewardData[0].Count, 200);
  EXPECT_EQ(ServerDataExtension::GetTotalCoins(), coins);

  ASSERT_TRUE(world->Tap("Popups/TournamentReward/Panel/ContinueBtn"));
  ASSERT_TRUE(Until([&] { return world->IsGone("TournamentReward"); }));
  world->RunSeconds(1);
  // The tap moves the queued reward into the total and empties the queue, so it cannot be paid
  // again from there.
  EXPECT_EQ(ServerDataExtension::GetTotalCoins(), coins + 200);
  EXPECT_FALSE(ServerDataExtension::HasPendingRewards());
  EXPECT_EQ(world->CountSounds("Claim reword"), 1);

  // The same finished board on a later visit offers no second claim.
  TournamentManager::IsStaticEventEnded = false;
  // The flag that marks the event as ended is static and outlives the scene, so it is cleared for
  // the board to open by itself again. The answer still carries the id t-1, whose reward was
  // collected.
  world->Load("map");
  ASSERT_TRUE(Until([&] { return world->IsOpen("Tournament"); }));
  world->FinishOpening();
  board = menu().GetPopupOpened<Tournament>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->continueButton->gameObject().activeSelf());
  EXPECT_EQ(ServerDataExtension::GetTotalCoins(), coins + 200);
}

TEST_F(TournamentFlow, BackInTheForegroundTheOpenBoardIsFetchedAgainAndReopened) {
  EnterMap();
  ASSERT_TRUE(Until([&] { return Caption() == "STAR RUSH"; }));
  world->RunSeconds(2.5f);
  Tournament* first = menu().ShowPopup<Tournament>();
  ASSERT_NE(first, nullptr);
  world->FinishOpening();
  // The reference turns empty when the popup is destroyed. Comparing raw pointers could not tell a
  // new board from the old one, as the memory may be reused.
  engine::Ref<Tournament> old(first);
  const auto before = server.RequestCount(kPath);
  ASSERT_TRUE(TournamentHooks::UpdateTournmentTimeInBackground);
  TournamentHooks::UpdateTournmentTimeInBackground();
  // Exactly one request more: coming back must not fetch twice.
  ASSERT_TRUE(Until([&] { return !old && server.RequestCount(kPath) == before + 1 && world->IsOpen("Tournament"); }));
  EXPECT_FALSE(world->IsOpen("Loading"));
  world->FinishOpening();
  EXPECT_EQ(menu().GetPopupOpened<Tournament>()->RowCount(), 5);
}

// Data raised twice shows each row once; a reward list too short for the rank grants nothing; the
// close of a finished, collected board closes.
TEST_F(TournamentFlow, BoardEdges) {
  // Only rank 1 has a reward here, so the claim for rank 3 further down finds no entry.
  SetRewards(1);
  EnterMap();
  ASSERT_TRUE(Until([&] { return Caption() == "STAR RUSH"; }));
  world->RunSeconds(2.5f);
  Tournament* board = menu().ShowPopup<Tournament>();
  ASSERT_NE(board, nullptr);
  world->FinishOpening();
  const auto data = *TournamentData::Parse(Answer(Board(true, 3)));
  Tournament::TournamentDataSetup.Invoke(data);
  Tournament::TournamentDataSetup.Invoke(data);
  world->host().RunFrames(2);
  EXPECT_EQ(board->RowCount(), 5);
  EXPECT_FALSE(board->showObject->gameObject().activeSelf());  // the own row is in view
  // A board without the player shows no pinned row.
  Tournament::TournamentDataSetup.Invoke(*TournamentData::Parse(Answer(Board(true, 0))));
  world->host().RunFrames(2);
  EXPECT_EQ(board->RowCount(), 5);
  EXPECT_FALSE(board->showObject->gameObject().activeSelf());

  ASSERT_TRUE(world->CloseWindow("Tournament"));
  // A rank-up slides the pinned row and leaves it at the rank's height.
  for (const auto& [rank, end] : {std::pair{1, 236.0f}, std::pair{2, 118.0f}, std::pair{4, 0.0f}}) {
    SCOPED_TRACE(rank);
    // The data and the flag are set before the popup is shown, because the board reads the flag
    // while it opens and clears it, so the slide plays once.
    TournamentManager::tournamentData = *TournamentData::Parse(Answer(Board(true, rank)));
    TournamentManager::isUserRankUp = true;
    Tournament* up = menu().ShowPopup<Tournament>();
    ASSERT_NE(up, nullptr);
    Tournament::TournamentDataSetup.Invoke(*TournamentManager::tournamentData);
    world->FinishOpening();
    EXPECT_FALSE(TournamentManager::isUserRankUp);
    world->RunSeconds(1.5f);
    // The heights are 118 per place: rank 1 ends at (3 - 1) * 118 = 236 and rank 2 at 118, while
    // rank 4 ends at 0, not at -118.
    EXPECT_NEAR(up->showObject->transform().localPosition().y, end, 0.5f);
    EXPECT_FALSE(up->showObject->gameObject().activeSelf());
    ASSERT_TRUE(world->CloseWindow("Tournament"));
  }
  EXPECT_TRUE(world->HasLog("Rank Up"));
  board = nullptr;

  TournamentReward* reward = menu().ShowPopup<TournamentReward>();
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->SetData(3));
  EXPECT_FALSE(ServerDataExtension::HasPendingRewards());
  EXPECT_TRUE(world->HasLog("No rewards configured for rank 3"));
  reward->Close();
  world->RunSeconds(1);

  // The player is at rank 5 of a completed board. The two flags are set by hand to finished but
  // not yet ended, the state in which the board is asked to reset.
  TournamentManager::tournamentData = *TournamentData::Parse(Answer(Board(false, 5, true)));
  manager().IsEventFinished = true;
  manager().IsEventEnded = false;
  board = menu().ShowPopup<Tournament>();
  ASSERT_NE(board, nullptr);
  world->FinishOpening();
  const auto before = server.RequestCount(kPath);
  board->TournamentReset();
  ASSERT_TRUE(Until([&] { return world->IsGone("Tournament"); }, 200));
  // A further second would bring out a late reopening or request. The reset must cause neither, or
  // closing the board would bring it straight back.
  world->RunSeconds(1);
  EXPECT_FALSE(world->IsOpen("Tournament"));
  EXPECT_EQ(server.RequestCount(kPath), before);
}

}  // namespace

namespace {

// The button and the board drawn by the software renderer; the PNGs go to
// $FENNICK_SCREENSHOT_DIR when set, else to the session's data folder.
TEST(TournamentRender, ButtonAndBoardScreenshots) {
  // Not part of the fixture, because its SetUp builds a world without asking for rendering, so the
  // same preparation is repeated here. The server again comes before the world so that it outlasts
  // it.
  BackendServer server;
  server.SetTournamentData(Board(true, 3).dump());
  flowtest::FlowOptions options;
  options.online = true;
  options.render = true;
  flowtest::FlowWorld world(options);
  world.StartGameAt(FirebaseData::Data().TournamentData.TournamentUnlockIndex);
  ASSERT_TRUE(ServerDataConfig::Instance()->UseBackend({server.BaseUrl(), ""}));
  engine::SettingsStore::Current().SetString(StaticData::USER_ID, kMe);
  engine::SettingsStore::Current().SetInt(DashboardAutoOpen::kIntroKey, 1);
  FirebaseConfig::Instance()->IsGameLaunch = false;
  world.Load("map");
  for (int i = 0; i < 600 && !(TournamentManager::Instance() &&
                               TournamentManager::Instance()->TournamentText->text == "STAR RUSH");
       ++i) {
    world.host().RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_EQ(TournamentManager::Instance()->TournamentText->text, "STAR RUSH");
  world.RunSeconds(0.5f);
  const char* env = std::getenv("FENNICK_SCREENSHOT_DIR");
  const std::string dir = env ? env : world.dataDir();
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot(dir + "/tournament-button.png"));
  Tournament* board = MenuManager::Instance()->ShowPopup<Tournament>();
  ASSERT_NE(board, nullptr);
  // The board is filled from the answer the manager already holds, with no wait for a new one; the
  // second that follows lets it finish opening before the picture.
  Tournament::TournamentDataSetup.Invoke(*TournamentManager::tournamentData);
  world.RunSeconds(1.0f);
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot(dir + "/tournament-board.png"));
}

}  // namespace
