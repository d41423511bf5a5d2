#pragma once
// The shipped game started the way `fennick --headless` starts it (app/main.cpp: data folder,
// settings store, cipher settings, engine, presentation, the game's composition, the launch
// scene), but with the null presentation, links logged instead of opened, and the engine log
// watched for error lines that name a missing popup template or scene. Without a data folder it
// makes a fresh temporary one and removes it when it goes. One world per process at a time.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Core.h"

namespace monkey {

class MonkeyWorld {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr size_t kRecentLogLines = 10;

  struct Options {
    std::string dataDir;  // empty: a fresh temporary folder
    uint64_t seed = 1;
    std::string scene = "launch";  // the scene the game starts in (as fennick --scene)
  };

  explicit MonkeyWorld(Options options);
  ~MonkeyWorld();
  MonkeyWorld(const MonkeyWorld&) = delete;
  MonkeyWorld& operator=(const MonkeyWorld&) = delete;

  // False (see error()) when the data folder could not be used or the launch scene is missing.
  bool ok() const { return engine_ != nullptr; }
  const std::string& error() const { return error_; }
  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // One frame of kFrameSeconds.
  void Frame();
  // Seconds of game time run so far (frames x kFrameSeconds).
  double now() const { return static_cast<double>(frames_) * kFrameSeconds; }

  // Error lines naming a missing popup template or scene, in order (the first 1000).
  const std::vector<std::string>& missing() const { return missing_; }
  // The last few log lines of any level.
  const std::deque<std::string>& recentLog() const { return recentLog_; }
  // Error lines seen, by text, in the order first seen.
  const std::vector<std::pair<std::string, int>>& errors() const { return errors_; }

  // Whether an error line names a missing popup template or scene.
  static bool NamesMissing(std::string_view line);

 private:
  void OnLog(engine::LogLevel level, std::string_view line);

  std::filesystem::path tempRoot_;  // removed at the end when made here
  std::filesystem::path dataDir_;
  std::string error_;
  std::unique_ptr<engine::Engine> engine_;
  int sink_ = -1;
  int64_t frames_ = 0;
  std::vector<std::string> missing_;
  std::deque<std::string> recentLog_;
  std::vector<std::pair<std::string, int>> errors_;
};

}  // namespace monkey
