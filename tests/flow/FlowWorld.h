#pragma once
// A headless game session for the launch, map, dashboard and menu popup tests: an engine on a
// temporary (or given) data folder with the settings store, the shipped cipher and assets, the
// platform stand-ins (analytics in memory, sign-in and notifications scripted), a fixed device
// clock, a reachability override, every game scene registered, captured log lines and sounds,
// and the game's static state reset around it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/AnalyticsSink.h"
#include "src/common/DateTime.h"
#include "src/playerdata/PlayerRecords.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace flowtest {

struct FlowOptions {
  std::string dataDir;       // empty: a fresh temporary folder
  std::string identityFile;  // empty: a file in a fresh temporary folder
  bool online = false;
  bool render = false;  // the software renderer (for screenshots) instead of the null one
};

class FlowWorld {
 public:
  explicit FlowWorld(FlowOptions options = {});
  ~FlowWorld();

  testsupport::TestHost& host() { return *host_; }
  engine::Engine& engine() { return host_->engine(); }
  engine::LocalAnalyticsSink& analytics() { return *analytics_; }
  const std::string& dataDir() const { return host_->dataDir(); }

  std::string Scene() { return engine().scenes().activeScene().name; }
  void Load(const std::string& scene);
  bool RunUntil(const std::function<bool()>& pred, int maxFrames = 1200);
  void RunSeconds(float seconds);
  // Taps an element by path and runs two frames (the tap lands in the next one).
  bool Tap(const std::string& path);
  bool Exists(const std::string& path);
  // On the popup stack and not closing.
  bool IsOpen(const char* popupClass);
  // Off the popup stack (its close has finished, callbacks included).
  bool IsGone(const char* popupClass);
  // Frames until no popup is opening.
  void FinishOpening();

  // Drags the fine-aim strip by `units` of its canvas with the pointer (false when it is not shown).
  bool DragStrip(float units);
  // In a level that takes input: the first level's lesson played through with the pointer (its
  // welcome tapped, the strip dragged, the shot step awaited), then up to `shots` pulls of the power
  // stick until the win popup opens (`beforeShot` runs once, before the first pull). True when it is open.
  bool PlayLevelToWin(const std::function<void()>& beforeShot = {}, int shots = 3);

  // The session's services with a started game at `level`, without the launch.
  void StartGameAt(int level, int coins = 500, int lives = 5);
  // StartGameAt(level), the first level's lesson marked done or not, then the level scene after
  // 0.6 s of frames.
  void EnterLevel(int level, bool tutorialDone = true);
  ServerData* Record();
  // The record stored in "ServerData", decrypted and parsed.
  std::optional<ServerData> SavedRecord() const;

  bool HasLog(const std::string& text) const;
  const std::vector<std::string>& LogLines() const { return logs_; }
  int CountEvents(const std::string& name) const;
  std::optional<std::string> EventParam(const std::string& name, const std::string& key) const;

  struct Sound {
    std::string name;
    double realtime;
  };
  // The sounds the game started, from the audio system's play log.
  std::vector<Sound> Sounds() const;
  int CountSounds(const std::string& name) const;

  // The window is open, or (while the game has no such window) the "Not available" message is.
  bool WindowShown(const std::string& popupClass);
  // Taps the close button of that window (or of the message standing for it) and waits till it is gone.
  bool CloseWindow(const std::string& popupClass);

 private:
  std::unique_ptr<testsupport::TempDir> identityDir_;
  std::unique_ptr<testsupport::TestHost> host_;
  std::shared_ptr<engine::LocalAnalyticsSink> analytics_;
  std::vector<std::string> logs_;
  int sink_ = -1;
  DateTime clock_;
};

}  // namespace flowtest
