// Every account, save, purchase and tournament request against a backend that fails in each way
// it can: the game goes on, says the request failed, and the player's save is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "PlayerDataWorld.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/URL.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/TournamentScoreUpdate.h"
#include "src/playerdata/FileHandler.h"
#include "support/BackendServer.h"

using namespace playerdata_test;
using testsupport::BackendServer;
using Mode = BackendServer::Mode;

namespace {

enum class Kind { Login, Save, Purchase, Delete, TournamentScore };

const char* Name(Kind k) {
  switch (k) {
    case Kind::Login:
      return "login";
    case Kind::Save:
      return "save";
    case Kind::Purchase:
      return "purchase";
    case Kind::Delete:
      return "delete";
    default:
      return "tournament_score";
  }
}
const char* Name(Mode m) {
  switch (m) {
    case Mode::Fail:
      return "http_500";
    case Mode::Garbage:
      return "garbage";
    case Mode::WrongKey:
      return "wrong_key";
    case Mode::Hang:
      return "hang";
    case Mode::Truncated:
      return "truncated";
    case Mode::SlowDrip:
      return "slow_drip";
    default:
      return "normal";
  }
}

struct ChaosCase {
  Kind kind;
  Mode mode;
};

class BackendChaos : public ::testing::TestWithParam<ChaosCase> {
 protected:
  void SetUp() override {
    WorldOptions options;
    options.online = true;
    options.localBackend = server.BaseUrl();
    world = std::make_unique<World>(options);
    world->owner().UserData.AddDefault();
    world->owner().UserData.CurrentData.CurrentLevelIndex = 7;
    world->owner().UserData.CurrentData.TotalCoins = 900;
    world->StartGame();
    world->owner().SaveLocalData();
    BackendServer::User user;
    user.uniqueId = "unique-chaos";
    user.id = "id-chaos";
    user.deviceId = world->config().DeviceID;
    // The backend's copy is ahead: an answer that got through would show in the record.
    user.gameData = RecordAtLevel(12, 5);
    server.AddUser(user);
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, user.uniqueId);
  }
  void TearDown() override {
    world.reset();
    server.Stop();
  }

  BackendServer server;
  std::unique_ptr<World> world;
};

// What the player sees of a request: its report, or the failure the game records for it.
struct Outcome {
  std::optional<bool> reported;  // the callback's success flag; nothing when it never came
  bool failureRecorded = false;  // a failure event or log line
};

TEST_P(BackendChaos, GameGoesOnReportsTheFailureAndLosesNothing) {
  const auto c = GetParam();
  server.SetMode(c.mode);
  Outcome out;
  const auto events = world->EventNames().size();
  auto done = [&](bool ok) { out.reported = ok; };
  TournamentScoreUpdate score;
  switch (c.kind) {
    case Kind::Login:
      world->config().RequestLoginUserData([&](bool ok, const std::string&) { done(ok); });
      break;
    case Kind::Save:
      world->owner().UpdateUserData(done);
      break;
    case Kind::Purchase:
      world->config().VerifyPurchase(R"({"PurchaseStoreSpecificID":"p1"})",
                                     [&](bool ok, const std::string&) { done(ok); });
      break;
    case Kind::Delete:
      world->config().DeleteUserData([&](bool ok, const std::string&) { done(ok); });
      break;
    case Kind::TournamentScore:
      score.Post(URL::UPDATE_SCORE_API(), "id-chaos", 3, done, {});
      break;
  }
  // 400 frames: past the 4 s watchdog of the account requests.
  world->RunUntil(
      [&] { return out.reported && !world->config().IsRequestInProgress && !world->owner().IsUpdateDataRequest; }, 400);
  const auto names = world->EventNames();
  out.failureRecorded =
      std::any_of(names.begin() + static_cast<std::ptrdiff_t>(std::min(events, names.size())), names.end(),
                  [](const std::string& n) {
                    return n.find("FAIL") != std::string::npos || n.find("ERROR") != std::string::npos ||
                           n.find("TIMEOUT") != std::string::npos;
                  }) ||
      world->HasLog("is not a JSON object") || world->HasLog("Error in TestResponse");
  std::printf("chaos: %-16s %-9s reported=%s failure_recorded=%s\n", Name(c.kind), Name(c.mode),
              !out.reported   ? "none"
              : *out.reported ? "success"
                              : "failure",
              out.failureRecorded ? "yes" : "no");

  // The game goes on: nothing is left marked in progress (a score update has no watchdog and
  // may still be waiting on a hanging or dripping answer, which blocks nothing).
  EXPECT_FALSE(world->config().IsRequestInProgress);
  EXPECT_FALSE(world->owner().IsUpdateDataRequest);
  world->host().RunFrames(5);

  // It says the request failed: the report, else the failure it records.
  if (c.mode == Mode::WrongKey && c.kind == Kind::Save) {
    EXPECT_EQ(out.reported, true);  // this answer is not encrypted: the key does not matter
  } else if (c.kind == Kind::TournamentScore && c.mode == Mode::SlowDrip) {
    EXPECT_EQ(out.reported, true);  // a whole, genuine answer inside its 10 s time-out, only slow
  } else if (c.mode == Mode::SlowDrip) {
    // A genuine answer, only slow: whether it beats the 4 s watchdog of game time depends on how
    // fast this machine runs frames. Either report is right, but one must come.
    EXPECT_TRUE(out.reported.has_value());
  } else if (c.kind == Kind::TournamentScore && c.mode == Mode::Hang) {
    // Its 10 s transport time-out has not run out yet; the hang blocks nothing meanwhile.
    EXPECT_NE(out.reported, std::optional<bool>(true));
  } else {
    EXPECT_TRUE(out.reported == false || out.failureRecorded);
    if (c.kind != Kind::Login && c.kind != Kind::Save) {
      EXPECT_EQ(out.reported, false);
    }
  }

  // It loses nothing: the live record and the file still hold level 7 with 900 coins.
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 7);
  EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, 900);
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 7);
  EXPECT_EQ(saved->CurrentData.TotalCoins, 900);
  // A request the backend never handled changed nothing there either.
  if (c.mode == Mode::Fail || c.mode == Mode::Garbage || c.mode == Mode::Hang) {
    EXPECT_TRUE(server.FindUserByUniqueId("unique-chaos").has_value());
  }
}

std::vector<ChaosCase> AllCases() {
  std::vector<ChaosCase> out;
  for (Kind k : {Kind::Login, Kind::Save, Kind::Purchase, Kind::Delete, Kind::TournamentScore})
    for (Mode m : {Mode::Fail, Mode::Garbage, Mode::WrongKey, Mode::Hang, Mode::Truncated, Mode::SlowDrip})
      out.push_back({k, m});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Matrix, BackendChaos, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(Name(info.param.kind)) + "_" + Name(info.param.mode);
});

}  // namespace
