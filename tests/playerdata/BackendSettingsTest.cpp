// The backend address as a run-time setting: which addresses are taken and in which
// environment, where the setting comes from, and that without one nothing is sent.
#include <gtest/gtest.h>

#include "PlayerDataWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SettingsStore.h"
#include "src/backend/BackendSettings.h"
#include "src/backend/URL.h"
#include "src/common/EnvironmentFlag.h"
#include "src/common/ErrorCode.h"
#include "src/common/StaticData.h"
#include "support/ScopedEnv.h"

using namespace playerdata_test;

namespace {

// One address and the state expected once it has been offered. The rows run one after another on
// the same World, so a refused row must also clear what an earlier accepted row installed.
struct AddressCase {
  const char* url;
  bool taken;
  Environment environment;
  const char* login;  // URL::LOGIN_API() afterwards
};

TEST(BackendSetting, AddressesAndTheirEnvironment) {
  const AddressCase cases[] = {
      {"", false, Environment::Production, ""},
      {"https://game.example", true, Environment::Production, "https://game.example/users/login"},
      {"https://game.example/api/", true, Environment::Production, "https://game.example/api/users/login"},
      {"HTTPS://game.example", true, Environment::Production, "HTTPS://game.example/users/login"},
      {"https://127.0.0.1:8443", true, Environment::Production, "https://127.0.0.1:8443/users/login"},
      {"http://127.0.0.1:9", true, Environment::Local, "http://127.0.0.1:9/users/login"},
      {"http://localhost:9", true, Environment::Local, "http://localhost:9/users/login"},
      {"http://[::1]:9", true, Environment::Local, "http://[::1]:9/users/login"},
      {"http://game.example", false, Environment::Production, ""},
      {"http://10.0.0.2:8080", false, Environment::Production, ""},
      {"ftp://127.0.0.1/", false, Environment::Production, ""},
      {"not an address", false, Environment::Production, ""},
  };
  World world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(world.config().UseBackend({c.url, ""}), c.taken);
    EXPECT_EQ(URL::HasBackend(), c.taken);
    EXPECT_EQ(world.config().Environment, c.environment);
    EXPECT_EQ(EnvironmentFlag::IsLocal(), c.environment == Environment::Local);
    EXPECT_EQ(URL::LOGIN_API(), c.login);
    EXPECT_EQ(URL::UPDATE_SCORE_API().empty(), !c.taken);
  }
}

// Local serves loopback addresses only and Production https only, however the table was filled.
TEST(BackendSetting, AnAddressThatDoesNotSuitTheEnvironmentIsNotUsed) {
  World world;
  // The table is filled directly, without UseBackend, and each environment finds an address meant
  // for the other one. The check therefore has to happen when URL builds an address, not only when
  // a setting is taken.
  world.config().API = ServerAPI::On("http://127.0.0.1:9", "https://game.example");
  world.config().Environment = Environment::Local;
  EXPECT_EQ(URL::LOGIN_API(), "");
  EXPECT_FALSE(URL::HasBackend());
  world.config().Environment = Environment::Production;
  EXPECT_EQ(URL::REMOVE_USER_API(), "");
  EXPECT_TRUE(world.HasLog("Backend address refused"));
}

TEST(BackendSetting, TheClientTakesTheEnvironmentOrTheInstalledSetting) {
  // Both variables are set before a World exists, because the client picks up its setting while
  // the World is being built. Each block below makes its own World for the same reason.
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", "http://127.0.0.1:9");
  testsupport::ScopedEnv ca("FENNICK_BACKEND_CA", "/etc/fennick/backend-ca.pem");
  {
    World world;
    EXPECT_EQ(URL::LOGIN_API(), "http://127.0.0.1:9/users/login");
    EXPECT_EQ(engine::HttpClient::Current().CaFile(), "/etc/fennick/backend-ca.pem");
  }
  // The installed setting replaces the environment as a whole. Its empty second field leaves
  // CaFile empty although FENNICK_BACKEND_CA is still set.
  BackendSettings::SetCurrent(BackendSettings{"https://game.example", ""});
  {
    World world;
    EXPECT_EQ(URL::LOGIN_API(), "https://game.example/users/login");
    EXPECT_EQ(engine::HttpClient::Current().CaFile(), "");
  }
  // Dropping the installed setting makes the environment count again, and keeps the setting out of
  // later tests in the same process.
  BackendSettings::SetCurrent(std::nullopt);
  EXPECT_EQ(BackendSettings::Current().url, "http://127.0.0.1:9");
}

// No address: the login, the save upload, the deletion and the purchase check stay on this
// machine, even with a connection.
TEST(BackendSetting, WithoutAnAddressNothingIsSent) {
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", nullptr);
  // Declared outside the block so that it outlives the World. The count is read after the World
  // has gone, which includes requests sent during teardown.
  engine::HttpClient client;
  engine::HttpClient::SetCurrent(&client);
  {
    WorldOptions options;
    // With reachability forced on, ERR_NO_INTERNET can only stem from the absent address.
    options.online = true;
    World world(options);
    EXPECT_FALSE(URL::HasBackend());
    std::vector<std::pair<bool, std::string>> login, account;
    world.config().RequestLoginUserData([&](bool ok, const std::string& code) { login.emplace_back(ok, code); });
    // No frame has run since the request, so the answer must come from within the call itself, and
    // exactly once.
    EXPECT_EQ(login, (std::vector<std::pair<bool, std::string>>{{false, ERROR_CODE::ERR_NO_INTERNET}}));
    world.StartGame();
    // Starts as true so that a callback that is never called fails the check below as well.
    bool saved = true;
    world.owner().SaveData([&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(world.SavedRecord().has_value()) << "still saved locally";
    engine::SettingsStore::Current().SetString(StaticData::USER_UNIQUE_ID, "u-1");
    world.config().DeleteUserData([&](bool ok, const std::string& code) { account.emplace_back(ok, code); });
    world.config().VerifyPurchase("{}", [&](bool ok, const std::string& code) { account.emplace_back(ok, code); });
    world.host().RunFrames(30);
    EXPECT_EQ(account, (std::vector<std::pair<bool, std::string>>{{false, ERROR_CODE::ERR_NO_INTERNET},
                                                                  {false, ERROR_CODE::ERR_NO_INTERNET}}));
    EXPECT_FALSE(world.HasLog("Requesting Login Data"));
  }
  EXPECT_EQ(client.RequestCount(), 0u);
  // The current client is a plain pointer to a local object and has to be cleared before that
  // object goes out of scope.
  engine::HttpClient::SetCurrent(nullptr);
}

}  // namespace
