// The backend's own rules on its real SQLite store with a stepped clock: accounts by device and
// Facebook id, saves, deletion, the purchase verdicts, the tournament cycle (entry, scores,
// computer players, board limits, the ended board until its reward is collected, the next
// tournament) and the queues.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/crypto/Digest.h"
#include "server/BackendService.h"
#include "server/SqliteBackendStore.h"
#include "support/TempDir.h"

namespace {
using json = nlohmann::json;
using server::BackendService;
using server::Fields;
using server::Reply;

// The test clock starts here and moves only when a test assigns the fixture's now field, so the
// times the tests expect are exact.
constexpr std::int64_t kStart = 1'800'000'000;
constexpr std::int64_t kLength = 3600;
// Purchase signs with this key and the service is handed the same one through
// settings.purchaseKey. A receipt signed with any other key must fail.
const std::string kKey(64, 'a');

class BackendService_ : public ::testing::Test {
 protected:
  // With 24 computer players and the one who logs in, a board has 25 rows, the number the
  // tournament test counts.
  void SetUp() override { Make(24); }
  // Replaces the service but keeps the store, so accounts made earlier remain. The clock setting
  // captures this and reads now on each call, which lets a test step time without building the
  // service again.
  void Make(int computers) {
    server::ServiceSettings settings;
    settings.tournamentLength = kLength;
    settings.computerPlayers = computers;
    settings.clock = [this] { return now; };
    settings.purchaseKey = [] { return kKey; };
    service = std::make_unique<BackendService>(store, settings);
  }
  // Sends one request and returns its parsed body. A refusal such as an unknown login type still
  // arrives with HTTP status 200 and says "error" inside the body, so callers check that field.
  // Requests that end in 400 or 404 go to service->Handle directly. The parse is told not to
  // throw: a bad body gives a discarded value.
  json Call(const std::string& path, const Fields& form, Reply::Seal seal = Reply::Seal::File) {
    Reply r = service->Handle(path, form);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.seal, seal) << path;
    return json::parse(r.text, nullptr, false);
  }
  // The default gameData is an empty object. Logging in again with it therefore shows the stored
  // record, since nothing in the request could supply the level that comes back.
  json Login(const std::string& device, const std::string& gameData = "{}") {
    return Call("/users/login", {{"deviceId", device},
                                 {"gid", ""},
                                 {"userName", ""},
                                 {"loginType", "guest"},
                                 {"platform", "Linux"},
                                 {"isGameDataChanged", "true"},
                                 {"gameData", gameData}});
  }
  // Scores, purchase checks and queued events use this same path; the form fields decide which of
  // them a request is. Board and score answers carry the Tournament seal, receipt answers the File
  // seal and queued events the Plain one.
  json Fetch(const std::string& id, bool collected = false) {
    return Call("/analytics/purchaseHistory", {{"userId", id}, {"isRewardCollected", collected ? "true" : "false"}},
                Reply::Seal::Tournament);
  }
  json Score(const std::string& id, const std::string& score) {
    return Call("/analytics/purchaseHistory", {{"userId", id}, {"score", score}}, Reply::Seal::Tournament);
  }
  // Returns a pointer into answer, or null when the player has no row. Keep the board in a named
  // variable while using the pointer. The three nested keys must exist, because the const
  // operator[] of the JSON library does not cope with a missing one.
  static const json* Own(const json& answer, const std::string& id) {
    for (const auto& u : answer["data"]["getLeaderBoard"]["users"])
      if (u["userId"] == id) return &u;
    return nullptr;
  }
  // A receipt as the local purchase service signs it.
  static std::string Purchase(const std::string& product, const std::string& transaction, const std::string& key) {
    // The signature covers the product id, a newline and the transaction id, so changing either id
    // afterwards breaks it.
    json payload{{"productId", product},
                 {"transactionId", transaction},
                 {"signature", engine::HmacSha256Hex(key, product + "\n" + transaction)}};
    // The payload is embedded as text, not as an object. It is serialized twice, and a reader has
    // to parse twice to reach the signature.
    return json{
        {"PurchaseStoreSpecificID", product},
        {"PurchaseDetails", {{"Payload", payload.dump()}, {"Store", "LocalStore"}, {"TransactionID", transaction}}}}
        .dump();
  }
  json Verify(const std::string& uniqueId, const std::string& gameData) {
    return Call("/analytics/purchaseHistory", {{"gameData", gameData}, {"uniqueId", uniqueId}, {"isverify", "True"}});
  }

  // Declared before service, as is store, so both still exist while the service is being
  // destroyed.
  std::int64_t now = kStart;
  server::SqliteBackendStore store{""};
  std::unique_ptr<BackendService> service;
};

TEST_F(BackendService_, AccountsByDeviceAndFacebookIdSavesAndDeletion) {
  json a = Login("device-1", R"({"CurrentData":{"CurrentLevelIndex":3}})");
  EXPECT_EQ(a["data"]["isNewUser"], true);
  // Offers level 9 for a known device, yet level 3 comes back: the game data sent with a login
  // only seeds a new account.
  json again = Login("device-1", R"({"CurrentData":{"CurrentLevelIndex":9}})");
  EXPECT_EQ(again["data"]["isNewUser"], false);
  EXPECT_EQ(again["data"]["uniqueId"], a["data"]["uniqueId"]);
  EXPECT_EQ(again["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 3);

  // A Facebook login on the same device is another account, found again by its Facebook id.
  auto fb = [&](const std::string& device) {
    // The Facebook id decides the account here, not the device: device-2 with fb-77 gets the
    // account first made on device-1. That is why the store holds two accounts after all these
    // logins, not three.
    return Call("/users/login", {{"deviceId", device}, {"fbid", "fb-77"}, {"loginType", "FB"}, {"gameData", "{}"}});
  };
  json f = fb("device-1");
  EXPECT_EQ(f["data"]["isNewUser"], true);
  EXPECT_NE(f["data"]["uniqueId"], a["data"]["uniqueId"]);
  EXPECT_EQ(fb("device-2")["data"]["uniqueId"], f["data"]["uniqueId"]);
  EXPECT_EQ(store.AccountCount(), 2u);

  // The upload replaces the stored record; a text that is no record is refused.
  Fields save{
      {"deviceId", "device-1"}, {"loginType", "guest"}, {"gameData", R"({"CurrentData":{"CurrentLevelIndex":12}})"}};
  json saved = Call("/users/updateUserData", save, Reply::Seal::Plain);
  EXPECT_EQ(saved["data"]["uniqueId"], a["data"]["uniqueId"]);
  EXPECT_EQ(Login("device-1")["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 12);
  // Goes past Call, which expects status 200. The text "[1" is an unclosed array, so it does not
  // parse and the answer is 400.
  EXPECT_EQ(
      service->Handle("/users/updateUserData", {{"deviceId", "device-1"}, {"loginType", "guest"}, {"gameData", "[1"}})
          .status,
      400);

  // Refusals: no identity, an unknown login type.
  EXPECT_EQ(Login("")["status"], "error");
  EXPECT_EQ(Call("/users/login", {{"deviceId", "d"}, {"loginType", "Apple"}})["status"], "error");

  const std::string id = a["data"]["uniqueId"];
  EXPECT_EQ(Call("/users/removeUser", {{"uniqueId", id}})["status"], "Success");
  EXPECT_EQ(Call("/users/removeUser", {{"uniqueId", id}})["status"], "error");
  EXPECT_EQ(Call("/users/removeUser", {{"uniqueId", ""}})["status"], "error");
  // After the removal the device is unknown again, so the same login creates a new account.
  EXPECT_EQ(Login("device-1")["data"]["isNewUser"], true);
  EXPECT_EQ(service->Handle("/nowhere", {}).status, 404);
}

TEST_F(BackendService_, PurchaseVerdicts) {
  const std::string me = Login("buyer")["data"]["uniqueId"];
  const std::string other = Login("other")["data"]["uniqueId"];
  const std::string good = Purchase("pack_01", "tx-1", kKey);
  std::string edited = good;
  // The JSON library writes object keys in sorted order, so PurchaseDetails comes before
  // PurchaseStoreSpecificID and the first "pack_01" is the one inside the signed payload. That one
  // becomes pack_99 while the signature still belongs to pack_01.
  edited.replace(edited.find("pack_01"), 7, "pack_99");
  struct Case {
    const char* name;
    std::string uniqueId, gameData, status;
    // The verdict in data.success. It is separate from status: a forged receipt is still answered
    // with "Success", and only the unknown account gets "error", where no verdict is compared.
    bool genuine;
  } cases[] = {
      {"signed", me, good, "Success", true},
      {"asked again after a lost answer", me, good, "Success", true},
      {"the same receipt for another account", other, good, "Success", false},
      {"another key", me, Purchase("pack_01", "tx-2", std::string(64, 'b')), "Success", false},
      {"edited product", me, edited, "Success", false},
      {"no receipt", me, R"({"PurchaseStoreSpecificID":"pack_01"})", "Success", false},
      {"not JSON", me, "receipt?", "Success", false},
      {"unknown account", "nobody", good, "error", false},
  };
  // The order of the cases matters because they share one store. The first ties tx-1 to the buyer,
  // the second repeats it for the same account and stays genuine, and the third brings it from
  // another account and is turned down.
  for (const auto& c : cases) {
    json answer = Verify(c.uniqueId, c.gameData);
    EXPECT_EQ(answer["status"], c.status) << c.name;
    if (c.status == "Success") {
      EXPECT_EQ(answer["data"]["success"], c.genuine) << c.name;
    }
  }
}

TEST_F(BackendService_, TournamentCycleEntryScoresEndClaimAndTheNextOne) {
  // Tournament requests name the player by _id, which is also the userId on the boards. Account
  // and purchase requests use uniqueId instead.
  const std::string me = Login("player")["data"]["_id"];
  json first = Fetch(me);
  EXPECT_EQ(first["status"], "Success");
  const json& t = first["data"]["tournament"];
  EXPECT_EQ(t["tournamentName"], "STAR RUSH");
  EXPECT_EQ(t["isActive"], true);
  EXPECT_EQ(first["data"]["timeDifferenceInSeconds"], kLength);
  // Computer players fill the board; at the start they have no stars, the player is on it.
  EXPECT_EQ(first["data"]["getLeaderBoard"]["users"].size(), 25u);
  ASSERT_TRUE(Own(first, me));
  EXPECT_EQ((*Own(first, me))["score"], 0.0);
  // The uniqueId is blank on every row, the player's own included, so a row can only be matched by
  // its userId.
  for (const auto& u : first["data"]["getLeaderBoard"]["users"]) EXPECT_EQ(u["uniqueId"], "") << u.dump();

  // Stars add up; ranks follow the scores; the same clock gives the same board.
  now += kLength / 2;
  EXPECT_EQ(Score(me, "3")["status"], "Success");
  EXPECT_EQ(Score(me, "2")["status"], "Success");
  // None of the refused scores may touch the total: after 3 and 2 the board must still show 5.
  for (const char* bad : {"-1", "x", "", "3.5", "101"}) EXPECT_EQ(Score(me, bad)["status"], "error") << bad;
  EXPECT_EQ(Score("unknown", "1")["status"], "error");
  EXPECT_EQ(Fetch("")["status"], "error");
  json mid = Fetch(me);
  EXPECT_EQ((*Own(mid, me))["score"], 5.0);
  EXPECT_EQ(mid["data"]["timeDifferenceInSeconds"], kLength / 2);
  int rank = 1;
  // Starts far above the scores in this test so that the first row passes. Equal neighbours are
  // allowed, but ranks must run 1, 2, 3 without gaps.
  double last = 1e9;
  for (const auto& u : mid["data"]["getLeaderBoard"]["users"]) {
    EXPECT_EQ(u["userRank"], rank++);
    EXPECT_LE(u["score"].get<double>(), last);
    last = u["score"];
  }
  EXPECT_EQ(Fetch(me)["data"]["getLeaderBoard"]["users"], mid["data"]["getLeaderBoard"]["users"]);

  // Ended: the finished board until the reward is collected, then the next tournament.
  now = kStart + kLength + 10;
  // The clock is ten seconds past the end, and the remaining time is reported as 0, not -10.
  json ended = Fetch(me);
  EXPECT_EQ(ended["data"]["tournament"]["isActive"], false);
  EXPECT_EQ(ended["data"]["timeDifferenceInSeconds"], 0);
  EXPECT_EQ(ended["data"]["getLeaderBoard"]["IsLeaderboardCompleted"], false);
  EXPECT_EQ(ended["data"]["tournament"]["_id"], first["data"]["tournament"]["_id"]);
  EXPECT_EQ(Fetch(me)["data"]["tournament"]["isActive"], false);
  // The collecting request still gets the old board, now marked completed. Only the request after
  // it opens the next tournament, with a new id and a score of 0.
  json claimed = Fetch(me, true);
  EXPECT_EQ(claimed["data"]["getLeaderBoard"]["IsLeaderboardCompleted"], true);
  EXPECT_EQ(claimed["data"]["tournament"]["isActive"], false);
  json next = Fetch(me, true);
  EXPECT_EQ(next["data"]["tournament"]["isActive"], true);
  EXPECT_EQ(next["data"]["getLeaderBoard"]["IsLeaderboardCompleted"], false);
  EXPECT_NE(next["data"]["tournament"]["_id"], first["data"]["tournament"]["_id"]);
  EXPECT_EQ((*Own(next, me))["score"], 0.0);

  // A player who never opened the tournament has nothing to collect.
  const std::string late = Login("late")["data"]["_id"];
  EXPECT_EQ(Fetch(late)["data"]["tournament"]["isActive"], true);
}

TEST_F(BackendService_, BoardsHoldOneToTwoHundredPlayers) {
  // Each pass logs in a new player on the shared store. With 0 computer players the board must
  // still have two rows, 199 plus the player is exactly 200, and 500 has to be cut down without
  // losing the player's own row.
  for (int computers : {0, 1, 199, 500}) {
    SCOPED_TRACE(computers);
    Make(computers);
    const std::string me = Login("p" + std::to_string(computers))["data"]["_id"];
    json board = Fetch(me);
    const auto& users = board["data"]["getLeaderBoard"]["users"];
    EXPECT_GE(users.size(), 2u);
    EXPECT_LE(users.size(), 200u);
    EXPECT_TRUE(Own(board, me));
  }
}

TEST_F(BackendService_, QueuesKeepTheirEvents) {
  const std::string me = Login("queue")["data"]["uniqueId"];
  EXPECT_EQ(Call("/analytics/purchaseHistory", {{"uniqueId", me}, {"event_name", "credit"}, {"value", "5"}},
                 Reply::Seal::Plain)["status"],
            "Success");
  EXPECT_EQ(Call("/analytics/analyticsData", {{"gameData", "{}"}, {"uniqueId", me}}, Reply::Seal::Plain)["status"],
            "Success");
  EXPECT_EQ(Call("/analytics/analyticsData", {{"gameData", "{}"}, {"uniqueId", "x"}}, Reply::Seal::Plain)["status"],
            "error");
  // The request from the unknown id "x" was refused and must leave no event behind, so each queue
  // holds one.
  EXPECT_EQ(store.EventCount("game"), 1u);
  EXPECT_EQ(store.EventCount("analytics"), 1u);
}

TEST(BackendStoreFile, KeepsEverythingAcrossAReopenAndIsPrivate) {
  testsupport::TempDir dir("fennick-backend-store");
  const auto file = dir.path() / "backend.db";
  std::string uniqueId;
  {
    // The inner scope closes the first store before the file is inspected and opened again, so
    // what is found later was read from disk.
    server::SqliteBackendStore store(file);
    ASSERT_TRUE(store.IsOpen());
    BackendService service(store, {});
    Reply r = service.Handle("/users/login", {{"deviceId", "d"}, {"loginType", "guest"}, {"gameData", "{}"}});
    uniqueId = json::parse(r.text)["data"]["uniqueId"];
  }
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);
  server::SqliteBackendStore store(file);
  ASSERT_TRUE(store.FindGuest("d"));
  EXPECT_EQ(store.FindGuest("d")->uniqueId, uniqueId);
  // A folder is no database: the store says so instead of starting empty.
  server::SqliteBackendStore broken(dir.path());
  EXPECT_FALSE(broken.IsOpen());
  // Lookups on a store that did not open come back empty.
  EXPECT_FALSE(broken.FindGuest("d"));
}

}  // namespace
