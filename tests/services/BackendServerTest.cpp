/*
 * Runs the in-process BackendServer and talks to it over HTTP with the engine's client, as the
 * game would. Requests are form posts, and most answers come back encrypted, with one cipher for
 * user data and another for tournaments, while saving answers plain JSON. Tests send a form with
 * Post(), decrypt the body, and then compare it with what the server itself recorded or stored.
 * The client makes progress only when polled, so each wait is a bounded polling loop. Mode
 * switches make the server fail, answer garbage, use a wrong key or hold its answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/crypto/CipherSettings.h"
#include "engine/net/HttpClient.h"
#include "support/BackendServer.h"

namespace {
using testsupport::BackendServer;
using json = nlohmann::json;

class BackendServerTest : public ::testing::Test {
 protected:
  // Posts the form the way the game does and waits (bounded) for the answer.
  std::shared_ptr<engine::HttpRequest> Post(const std::string& path, const engine::HttpFields& fields) {
    auto request = client.PostForm(server.Url(path), fields, {{"Content-Type", "application/json"}});
    // At most 4000 rounds of 2 ms, about 8 seconds. When that runs out the unfinished request is
    // returned as it is, and the caller's checks fail.
    for (int i = 0; i < 4000 && !request->IsDone(); ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client.Poll();
    return request;
  }
  // Polls the client (requests go out only while it is polled) until the server saw `count`.
  bool PollUntilReceived(BackendServer& s, std::size_t count) {
    for (int i = 0; i < 4000; ++i) {
      client.Poll();
      // The wait for the server doubles as the pause between polls, so no extra sleep is needed.
      if (s.WaitForRequests(count, std::chrono::milliseconds(2))) return true;
    }
    return false;
  }
  // The login and save forms have the same fields in this order, and a test below compares the
  // order name by name.
  static engine::HttpFields GuestForm(const std::string& deviceId, const std::string& gameData) {
    return {{"deviceId", deviceId}, {"gid", ""},           {"userName", ""},
            {"loginType", "guest"}, {"platform", "Linux"}, {"isGameDataChanged", "true"},
            {"gameData", gameData}};
  }
  json Decrypt(const std::string& body) {
    auto plain = cipher.FileCipher().Decrypt(body);
    // EXPECT is used because ASSERT needs a function returning void. On failure the body is
    // printed and a null json returned, so the calling test goes on to its own checks.
    EXPECT_TRUE(plain) << body;
    return plain ? json::parse(*plain) : json();
  }

  engine::CipherSettings cipher = engine::CipherSettings::Shipped();
  // Declared before client, so it is destroyed after it and outlives the client's connections.
  BackendServer server;
  engine::HttpClient client;
};

TEST_F(BackendServerTest, LoginCreatesThenReturnsTheStoredUser) {
  ASSERT_TRUE(server.IsRunning());
  auto first = Post("/users/login", GuestForm("device-1", R"({"CurrentData":{"CurrentLevelIndex":4}})"));
  ASSERT_TRUE(first->Succeeded()) << first->Error();
  json a = Decrypt(first->Body());
  EXPECT_EQ(a["status"], "Success");
  EXPECT_EQ(a["data"]["isNewUser"], true);
  EXPECT_EQ(a["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 4);
  std::string uniqueId = a["data"]["uniqueId"];
  EXPECT_FALSE(uniqueId.empty());
  EXPECT_FALSE(a["data"]["_id"].get<std::string>().empty());
  EXPECT_FALSE(a["data"]["referCode"].get<std::string>().empty());

  // A later login answers the backend's copy, not the one sent.
  auto second = Post("/users/login", GuestForm("device-1", R"({"CurrentData":{"CurrentLevelIndex":9}})"));
  json b = Decrypt(second->Body());
  // Level 9 was sent with this login, yet 4 comes back: login stores game data when it creates the
  // user and doesn't overwrite it later.
  EXPECT_EQ(b["data"]["isNewUser"], false);
  EXPECT_EQ(b["data"]["uniqueId"], uniqueId);
  EXPECT_EQ(b["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 4);
  EXPECT_EQ(server.UserCount(), 1u);

  // Every request is recorded with its fields in order and its headers.
  auto requests = server.RequestsTo("/users/login");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"deviceId", "gid", "userName", "loginType", "platform",
                                                                "isGameDataChanged", "gameData"}));
  // The level 9 that was not stored is still seen in the recorded request, so the record holds
  // what was sent, not what was kept.
  EXPECT_EQ(requests[1].Field("gameData"), R"({"CurrentData":{"CurrentLevelIndex":9}})");
  // Sent as Content-Type and looked up in lower case, so header names are matched without regard
  // to case.
  EXPECT_EQ(requests[0].Header("content-type"), "application/json");
  EXPECT_EQ(requests[0].method, "POST");
}

TEST_F(BackendServerTest, SaveStoresTheRecordAndAnswersPlainJson) {
  // The user has to exist before the save, so it is created with empty game data first.
  Post("/users/login", GuestForm("device-2", "{}"));
  auto save = Post("/users/updateUserData", GuestForm("device-2", R"({"CurrentData":{"CurrentLevelIndex":12}})"));
  ASSERT_TRUE(save->Succeeded());
  // Parsed directly, without Decrypt(), as this answer isn't encrypted.
  json answer = json::parse(save->Body());
  EXPECT_EQ(answer["status"], "Success");
  auto user = server.FindUserByDevice("device-2");
  ASSERT_TRUE(user);
  EXPECT_EQ(answer["data"]["uniqueId"], user->uniqueId);
  EXPECT_EQ(user->gameData, R"({"CurrentData":{"CurrentLevelIndex":12}})");
  json login = Decrypt(Post("/users/login", GuestForm("device-2", "{}"))->Body());
  // The empty record sent with this login is ignored in favour of the saved level 12.
  EXPECT_EQ(login["data"]["gameData"]["CurrentData"]["CurrentLevelIndex"], 12);
}

TEST_F(BackendServerTest, PurchaseAndDeletionAnswers) {
  json login = Decrypt(Post("/users/login", GuestForm("device-3", "{}"))->Body());
  std::string id = login["data"]["uniqueId"];
  // Sends a new request on each call, so the same question can be repeated after a switch is
  // changed.
  auto verify = [&] {
    return Decrypt(
        Post("/analytics/purchaseHistory", {{"gameData", "{}"}, {"uniqueId", id}, {"isverify", "True"}})->Body());
  };
  // Without a receipt the local purchase service signed, nothing is genuine; a test can force it.
  EXPECT_EQ(verify()["data"]["success"], false);
  server.SetPurchaseGenuine(true);
  EXPECT_EQ(verify()["data"]["success"], true);
  server.SetPurchaseGenuine(false);
  json refused = verify();
  // Two results are kept apart: status says the request was handled, data.success whether the
  // purchase is genuine. A refused purchase is still a handled request.
  EXPECT_EQ(refused["status"], "Success");
  EXPECT_EQ(refused["data"]["success"], false);

  server.SetDeleteStatus("error");
  EXPECT_EQ(Decrypt(Post("/users/removeUser", {{"uniqueId", id}})->Body())["status"], "error");
  // An answer other than Success must leave the user in place; the count drops to 0 after the
  // second attempt.
  EXPECT_EQ(server.UserCount(), 1u);
  server.SetDeleteStatus("Success");
  EXPECT_EQ(Decrypt(Post("/users/removeUser", {{"uniqueId", id}})->Body())["status"], "Success");
  EXPECT_EQ(server.UserCount(), 0u);
}

TEST_F(BackendServerTest, TournamentAnswersUseTheTournamentCipher) {
  json login = Decrypt(Post("/users/login", GuestForm("device-4", "{}"))->Body());
  // The same path as purchase verification. The fields decide which answer is given: userId and
  // isRewardCollected here, isverify there.
  auto fetch = Post("/analytics/purchaseHistory",
                    {{"userId", login["data"]["_id"].get<std::string>()}, {"isRewardCollected", "false"}});
  // Decrypted by hand, since Decrypt() uses the file cipher.
  auto plain = cipher.TournamentCipher().Decrypt(fetch->Body());
  ASSERT_TRUE(plain);
  EXPECT_EQ(json::parse(*plain)["data"]["tournament"]["isActive"], true);
}

TEST_F(BackendServerTest, SwitchesFailGarbageAndWrongKey) {
  server.SetMode(BackendServer::Mode::Fail);
  auto failed = Post("/users/login", GuestForm("d", "{}"));
  EXPECT_EQ(failed->Outcome(), engine::HttpOutcome::HttpError);
  EXPECT_EQ(failed->Status(), 500);

  server.SetMode(BackendServer::Mode::Garbage);
  auto garbage = Post("/users/login", GuestForm("d", "{}"));
  ASSERT_TRUE(garbage->Succeeded());
  // Garbage arrives with a successful HTTP status, so the fault shows up in the body alone: it
  // neither decrypts nor parses as JSON.
  EXPECT_FALSE(cipher.FileCipher().Decrypt(garbage->Body()));
  EXPECT_TRUE(json::parse(garbage->Body(), nullptr, false).is_discarded());

  server.SetMode(BackendServer::Mode::WrongKey);
  auto wrong = Post("/users/login", GuestForm("d", "{}"));
  ASSERT_TRUE(wrong->Succeeded());
  // Decrypting with another key must report failure and not return scrambled text.
  EXPECT_FALSE(cipher.FileCipher().Decrypt(wrong->Body()));

  // One request for each of the three modes; those answered badly are counted too.
  EXPECT_EQ(server.RequestCount("/users/login"), 3u);
  EXPECT_EQ(Post("/nowhere", {})->Status(), 404);
}

TEST_F(BackendServerTest, HangHoldsTheAnswerUntilReleased) {
  server.SetMode(BackendServer::Mode::Hang);
  auto request = client.PostForm(server.Url("/users/login"), GuestForm("d", "{}"));
  // Makes sure the request has reached the server. Otherwise an unfinished request below could
  // simply mean that it was never sent.
  ASSERT_TRUE(PollUntilReceived(server, 1));
  // Gives a wrongly released answer about 40 ms to arrive before the request is checked.
  for (int i = 0; i < 20; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(request->IsDone());
  // Leaving Hang mode releases the held answer, and the same request then completes without being
  // sent again.
  server.SetMode(BackendServer::Mode::Normal);
  for (int i = 0; i < 4000 && !request->IsDone(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(request->Succeeded());
}

TEST_F(BackendServerTest, StopsWhileARequestHangs) {
  // A server of its own, on the heap, so that it can be destroyed in the middle of the test while
  // the fixture's client lives on.
  auto local = std::make_unique<BackendServer>();
  local->SetMode(BackendServer::Mode::Hang);
  auto request = client.PostForm(local->Url("/users/login"), GuestForm("d", "{}"));
  ASSERT_TRUE(PollUntilReceived(*local, 1));
  local.reset();  // must return although the request is held
  for (int i = 0; i < 4000 && !request->IsDone(); ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The client must see the lost connection as a finished, failed request and not wait on it
  // forever.
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->Succeeded());
}

}  // namespace
