#pragma once
// A headless game world for player-data tests: an engine on a temporary data folder (or a given
// one), the settings store opened there, the save owner, the backend client, the configuration
// holder, an in-memory analytics record, a fake device clock and captured log lines.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/AnalyticsSink.h"
#include "src/backend/ServerDataConfig.h"
#include "src/common/DateTime.h"
#include "src/playerdata/PlayerRecords.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseConfig.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace playerdata_test {

struct WorldOptions {
  std::string dataDir;        // empty: a fresh temporary folder
  std::string identityFile;   // empty: a file in a fresh temporary folder
  bool online = false;        // reachability override
  std::string localBackend;   // base URL of the loopback backend; empty: none
  bool buildIdentity = true;  // run the backend client's first frame
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();

  testsupport::TestHost& host() { return *host_; }
  Tobrel::UserDataHandle& owner() { return *owner_; }
  ServerDataConfig& config() { return *config_; }
  FirebaseConfig& firebase() { return *firebase_; }
  engine::LocalAnalyticsSink& analytics() { return *analytics_; }
  const std::string& dataDir() const { return host_->dataDir(); }
  const std::string& identityFile() const { return identityFile_; }

  // Raises the player-data-received event: the game has started.
  void StartGame();
  void SetOnline(bool online);
  // The record stored in "ServerData", decrypted and parsed.
  std::optional<ServerData> SavedRecord() const;
  std::vector<std::string> EventNames() const;
  bool HasLog(const std::string& text) const;
  void ClearLogs() { logs_.clear(); }

  // The device clock, UTC; starts at 2030-01-01 and moves only when told.
  DateTime clockNow;
  void Advance(double seconds) { clockNow = clockNow.AddSeconds(seconds); }

  // Frames until `pred` holds, polling the network in between (bounded by real time too).
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600);

 private:
  std::unique_ptr<testsupport::TempDir> identityDir_;
  std::string identityFile_;
  std::unique_ptr<testsupport::TestHost> host_;
  std::shared_ptr<engine::LocalAnalyticsSink> analytics_;
  Tobrel::UserDataHandle* owner_ = nullptr;
  ServerDataConfig* config_ = nullptr;
  FirebaseConfig* firebase_ = nullptr;
  std::vector<std::string> logs_;
  int sink_ = -1;
};

// A default record at `level` with `coins`, as JSON text.
std::string RecordAtLevel(int level, int coins);

}  // namespace playerdata_test
