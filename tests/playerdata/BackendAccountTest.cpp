// Account deletion and purchase verification against a real loopback server.
#include <gtest/gtest.h>

#include "PlayerDataWorld.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/ErrorCode.h"
#include "src/common/StaticData.h"
#include "support/BackendServer.h"

using namespace playerdata_test;
using testsupport::BackendServer;
using Report = std::pair<bool, std::string>;

namespace {
// The callback holds a pointer to this object, so it must stay at the same address and outlive any
// request it was given to. Reports are appended rather than overwritten, which lets a test notice
// a second one.
struct Reports {
  std::vector<Report> values;
  ServerDataConfig::Callback Callback() {
    return [this](bool ok, const std::string& code) { values.emplace_back(ok, code); };
  }
};
}  // namespace

class Account : public ::testing::Test {
 protected:
  // The user is registered under the DeviceID the world has computed, so the world must exist
  // first. The unique id goes into the settings as well, because a deletion or purchase check
  // without it is turned down before it reaches the server.
  void SetUp() override {
    WorldOptions options;
    options.online = true;
    options.localBackend = server.BaseUrl();
    world = std::make_unique<World>(options);
    world->owner().UserData.AddDefault();
    BackendServer::User user;
    user.uniqueId = "unique-acc-1234";
    user.id = "id-acc";
    user.deviceId = world->config().DeviceID;
    server.AddUser(user);
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, user.uniqueId);
  }
  // Waits for both the report and the cleared flag, so a following request in the same test is not
  // refused as already in progress. Empty results yield a default Report, since front() on an
  // empty vector is undefined.
  Report Run(const std::function<void(ServerDataConfig::Callback)>& request) {
    Reports r;
    request(r.Callback());
    EXPECT_TRUE(world->RunUntil([&] { return !r.values.empty() && !world->config().IsRequestInProgress; }));
    EXPECT_EQ(r.values.size(), 1u);
    return r.values.empty() ? Report{} : r.values.front();
  }
  Report Delete() {
    return Run([&](auto cb) { world->config().DeleteUserData(cb); });
  }
  Report Verify() {
    return Run([&](auto cb) { world->config().VerifyPurchase(R"({"PurchaseStoreSpecificID":"p1"})", cb); });
  }

  // Declared before the world, so it is destroyed after it: members go in reverse order, and the
  // world never outlives the server it talks to.
  BackendServer server;
  std::unique_ptr<World> world;
};

// The expected report and the expected state of the server are separate, because a deletion can be
// carried out and still be reported as failed.
struct DeleteCase {
  const char* name;
  BackendServer::Mode mode;
  const char* status;
  Report report;
  bool userGone;
};

class AccountDelete : public Account, public ::testing::WithParamInterface<DeleteCase> {};

// Deletion is a success only when the backend says "Success"; anything else keeps local data.
TEST_P(AccountDelete, SucceedsOnlyWhenTheBackendConfirms) {
  const auto& c = GetParam();
  server.SetMode(c.mode);
  server.SetDeleteStatus(c.status);
  EXPECT_EQ(Delete(), c.report) << c.name;
  EXPECT_FALSE(world->config().IsRequestInProgress);
  // In the "wrong_key" case the report is a failure, yet the user is gone: the server did the
  // removal and only its answer could not be read. With "garbage" and "transport_failure" the user
  // is still there.
  EXPECT_EQ(server.FindUserByUniqueId("unique-acc-1234").has_value(), !c.userGone) << c.name;
  // Exactly one request in each case, the failing ones included, so a failed deletion is not sent
  // again on its own.
  auto requests = server.RequestsTo("/users/removeUser");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].FieldNames(), std::vector<std::string>{"uniqueId"});
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountDelete,
    ::testing::Values(DeleteCase{"success", BackendServer::Mode::Normal, "Success", {true, ERROR_CODE::SUCCESS}, true},
                      DeleteCase{"refused", BackendServer::Mode::Normal, "error", {false, ERROR_CODE::ERR_SERVER_ERROR},
                                 false},
                      DeleteCase{"garbage", BackendServer::Mode::Garbage, "Success",
                                 {false, ERROR_CODE::ERR_SERVER_ERROR}, false},
                      DeleteCase{"wrong_key", BackendServer::Mode::WrongKey, "Success",
                                 {false, ERROR_CODE::ERR_SERVER_ERROR}, true},
                      DeleteCase{"transport_failure", BackendServer::Mode::Fail, "Success",
                                 {false, ERROR_CODE::ERR_SERVER_ERROR}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing unique id and a missing connection give the same code, ERR_NO_INTERNET. The first two
// calls run online without the id, the next two offline with it, so each condition is shown to be
// enough alone.
TEST_F(Account, DeletionWithoutUniqueIdOrConnectionNeverReachesTheNetwork) {
  engine::SettingsStore::Current().DeleteKey(StaticData::USER_UNIQUE_ID);
  Reports r;
  world->config().DeleteUserData(r.Callback());
  world->config().VerifyPurchase("{}", r.Callback());
  engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "unique-acc-1234");
  world->SetOnline(false);
  world->config().DeleteUserData(r.Callback());
  world->config().VerifyPurchase("{}", r.Callback());
  // A few frames give a wrongly queued request the chance to go out before the server's count is
  // read.
  world->host().RunFrames(5);
  EXPECT_EQ(r.values, std::vector<Report>(4, Report{false, ERROR_CODE::ERR_NO_INTERNET}));
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_FALSE(world->config().IsRequestInProgress);
}

TEST_F(Account, DeletionDuringALoginIsRefused) {
  Reports login, del;
  world->config().RequestLoginUserData(login.Callback());
  world->config().DeleteUserData(del.Callback());
  // Checked before a frame has run: the refusal is delivered inside the DeleteUserData call
  // itself.
  EXPECT_EQ(del.values, (std::vector<Report>{{false, ERROR_CODE::ERR_REQUEST_IN_PROGRESS}}));
  // The login has to finish before the count below means anything, as a deletion merely postponed
  // until then would show up there.
  ASSERT_TRUE(world->RunUntil([&] { return !login.values.empty() && !world->config().IsRequestInProgress; }));
  EXPECT_EQ(server.RequestCount("/users/removeUser"), 0u);
}

TEST_F(Account, DeletionTimesOutOnceAndClearsTheFlag) {
  server.SetMode(BackendServer::Mode::Hang);
  Reports r;
  world->config().DeleteUserData(r.Callback());
  // Enough frames for the deletion's watchdog to run out while the server still holds the answer
  // back.
  world->host().RunFrames(260);
  EXPECT_EQ(r.values, (std::vector<Report>{{false, ERROR_CODE::ERR_TIMEOUT}}));
  // The report may come shortly before the flag is cleared, so two more frames are allowed.
  world->host().RunFrames(2);
  EXPECT_FALSE(world->config().IsRequestInProgress);
  // Lets the server answer the held request. The report count must stay at one, meaning a late
  // answer does not call the callback again after the time-out.
  server.SetMode(BackendServer::Mode::Normal);
  world->host().RunFrames(20);
  EXPECT_EQ(r.values.size(), 1u);
  EXPECT_EQ(world->analytics().EventsNamed("DELETE_USER_REQUEST_TIMEOUT").size(), 1u);
}

// "not_genuine" and "refused" expect the same analytics event, so only the code in the report
// tells them apart.
struct PurchaseCase {
  const char* name;
  bool genuine;
  const char* status;
  Report report;
  const char* event;
};

class AccountPurchase : public Account, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(AccountPurchase, GrantsOnlyAVerifiedPurchase) {
  const auto& c = GetParam();
  // The status and the genuine mark are set independently. With status "Success" but genuine false
  // the result is ERR_NOT_GENUINE, so the status alone does not grant a purchase.
  server.SetPurchaseGenuine(c.genuine);
  server.SetPurchaseStatus(c.status);
  EXPECT_EQ(Verify(), c.report) << c.name;
  EXPECT_EQ(world->analytics().EventsNamed(c.event).size(), 1u) << c.name;
  auto requests = server.RequestsTo("/analytics/purchaseHistory");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"gameData", "uniqueId", "isverify"}));
  // The flag travels as the text "True" with a capital letter, and the comparison is exact.
  EXPECT_EQ(requests[0].Field("isverify"), "True");
  EXPECT_EQ(requests[0].Field("gameData"), R"({"PurchaseStoreSpecificID":"p1"})");
  // The initiation event carries the id redacted.
  auto started = world->analytics().EventsNamed("PURCHASE_USER_REQUEST_INITIATED");
  ASSERT_EQ(started.size(), 1u);
  // Only the last four characters of "unique-acc-1234" are left, behind four asterisks.
  EXPECT_EQ(started[0].Param("USER_ID"), "****1234");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountPurchase,
    ::testing::Values(PurchaseCase{"verified", true, "Success", {true, ERROR_CODE::SUCCESS}, "PURCHASE_SUCCESS"},
                      PurchaseCase{"not_genuine", false, "Success", {false, ERROR_CODE::ERR_NOT_GENUINE},
                                   "PURCHASE_SERVER_ERROR"},
                      PurchaseCase{"refused", true, "error", {false, ERROR_CODE::ERR_SERVER_ERROR},
                                   "PURCHASE_SERVER_ERROR"}),
    [](const auto& info) { return std::string(info.param.name); });

// An answer encrypted with another key and a failed transport end in the same code. The second
// Verify also needs the first failure to have released the in-progress flag.
TEST_F(Account, PurchaseAnswersThatDoNotDecryptAreFailures) {
  server.SetMode(BackendServer::Mode::WrongKey);
  EXPECT_EQ(Verify(), (Report{false, ERROR_CODE::ERR_SERVER_ERROR}));
  server.SetMode(BackendServer::Mode::Fail);
  EXPECT_EQ(Verify(), (Report{false, ERROR_CODE::ERR_SERVER_ERROR}));
}
