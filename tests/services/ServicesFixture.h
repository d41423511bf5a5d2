/*
 * Gives each services test the same starting state and undoes it afterwards, because most of what
 * it sets is static and would leak into the next test. Log lines reach a vector through a sink,
 * under a mutex, since a worker thread may log while the test searches. Derived fixtures call this
 * SetUp first and then install their own services on top.
 */
#pragma once
// Shared set-up of the services tests: a headless engine on a fresh data folder and settings
// store, local platform stand-ins with an in-memory analytics record, the network reported up,
// the built-in configuration, game logging on and every log line captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/services/FirebaseData.h"
#include "src/startup/ProcessConfig.h"
#include "support/TestHost.h"

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<testsupport::TestHost>();
    engine::DataFolder::Set(host->dataDir());
    engine::SettingsStore::Open(host->dataDir());
    engine::DeviceInfo::SetIdentityFile(std::filesystem::path(host->dataDir()) / "device-id");
    // Must come before SetAnalytics, or the reset would drop the sink just installed.
    engine::PlatformServices::Reset();
    analytics = std::make_shared<engine::LocalAnalyticsSink>();
    analytics->SetFileEnabled(false);
    engine::PlatformServices::SetAnalytics(analytics);
    engine::Reachability::SetOverride(true);
    FirebaseData::ResetToBuiltIn();
    Tobrel::ProcessConfig::ResetFlags();
    LogData::IsLogEnable = true;
    // The sink holds a pointer to this fixture, so it has to be removed by its id before the
    // fixture is destroyed.
    sinkId = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
      std::lock_guard lock(logMutex);
      logs.emplace_back(line);
    });
  }

  void TearDown() override {
    engine::Log::RemoveSink(sinkId);
    LogData::IsLogEnable = false;
    engine::Reachability::SetOverride(std::nullopt);
    engine::PlatformServices::Reset();
    FirebaseData::ResetToBuiltIn();
    Tobrel::ProcessConfig::ResetFlags();
    engine::DeviceInfo::SetIdentityFile({});
    engine::SettingsStore::Open({});
    // Released last, after the settings store and the identity file have been pointed away from
    // the host's data folder.
    host.reset();
  }

  // Finds the text anywhere in a line, so tests can leave out prefixes and variable endings.
  bool Logged(const std::string& text) {
    std::lock_guard lock(logMutex);
    return std::any_of(logs.begin(), logs.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  int CountLogged(const std::string& text) {
    std::lock_guard lock(logMutex);
    return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  bool Recorded(const std::string& name) { return !analytics->EventsNamed(name).empty(); }
  // Adding 0.5 rounds to the nearest frame: a quotient of 59.99 gives 60 frames, where the bare
  // cast would give 59.
  void RunSeconds(float seconds) { host->RunFrames(static_cast<int>(seconds / host->frameTime() + 0.5f)); }

  std::unique_ptr<testsupport::TestHost> host;
  std::shared_ptr<engine::LocalAnalyticsSink> analytics;
  int sinkId = 0;
  std::mutex logMutex;
  std::vector<std::string> logs;
};
