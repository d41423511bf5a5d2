// A launch to the map with and without a backend address: without one nothing is sent and no
// error is logged; with a loopback backend the launch logs in there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowWorld.h"
#include "engine/net/HttpClient.h"
#include "src/startup/GameLaunchHandle.h"
#include "support/BackendServer.h"
#include "support/ScopedEnv.h"

namespace {

using flowtest::FlowOptions;
using flowtest::FlowWorld;

class BackendLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HttpClient::SetCurrent(&client);
    errorSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveSink(errorSink);
    engine::HttpClient::SetCurrent(nullptr);
  }
  // Runs the launch (online, nobody tapping) until the map shows with the login done.
  bool LaunchToMap(FlowWorld& world) {
    GameLaunchHandle::AutoEnter = true;
    world.Load("launch");
    return world.RunUntil([&] { return world.Scene() == "map" && client.ActiveCount() == 0; }, 2400);
  }

  engine::HttpClient client;
  std::vector<std::string> errors;
  int errorSink = -1;
};

TEST_F(BackendLaunch, WithoutAnAddressTheGameStaysOffline) {
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", nullptr);
  FlowWorld world(FlowOptions{.online = true});
  ASSERT_TRUE(LaunchToMap(world));
  world.RunSeconds(5);
  EXPECT_EQ(client.RequestCount(), 0u);
  EXPECT_EQ(world.CountEvents("LOGIN_REQUEST_INITIATED"), 0);
  EXPECT_EQ(world.CountEvents("LOGIN_SERVER_ERROR"), 0);
  EXPECT_FALSE(world.HasLog("Request Failed"));
  // The offline login of a first launch reports the missing save file; nothing else is an error.
  std::erase(errors, "Server data file does not exist.");
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(BackendLaunch, WithALoopbackAddressTheLaunchLogsIn) {
  testsupport::BackendServer server;
  testsupport::ScopedEnv url("FENNICK_BACKEND_URL", server.BaseUrl().c_str());
  FlowWorld world(FlowOptions{.online = true});
  ASSERT_TRUE(LaunchToMap(world));
  EXPECT_EQ(server.RequestCount("/users/login"), 1u);
  EXPECT_EQ(world.CountEvents("LOGIN_SUCCESS"), 1);
  EXPECT_EQ(server.UserCount(), 1u);
}

}  // namespace
