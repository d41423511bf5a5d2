/*
 * Starts the game without a display on a data folder of its own, advances it by fixed steps and
 * sorts what it logs. The log sink is set first, so messages from the start-up are caught as well.
 * A failed start leaves error_ set and no engine, and Frame must not be called then. The
 * destructor saves and stops the engine before it takes back the global hooks and deletes the
 * temporary folder.
 */
#include "tools/monkey/MonkeyWorld.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/crypto/CipherSettings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Presentation.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/startup/GameComposition.h"

namespace monkey {

namespace {

std::filesystem::path MakeTempRoot() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "fennick-monkey-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a string it can change. An empty path
  // reports failure.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::string Lower(std::string_view text) {
  // The lambda takes unsigned char because tolower is undefined for negative values.
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool MonkeyWorld::NamesMissing(std::string_view line) {
  // "[MenuManager] Popup template missing for X: Popups/X", "Resources: no template at '...'",
  // "[ProcessConfig] Scene not found: X", "SceneManager: no scene named 'X'".
  std::string l = Lower(line);
  auto has = [&l](const char* s) { return l.find(s) != std::string::npos; };
  // Subject and complaint must both occur: "Scene not found: X" matches, "Scene loaded" does not.
  bool aboutTemplate = has("template") && (has("missing") || has("no template") || has("not found"));
  bool aboutScene = has("scene") && (has("not found") || has("no scene") || has("missing"));
  return aboutTemplate || aboutScene;
}

MonkeyWorld::MonkeyWorld(Options options) {
  // The sink holds this, so the object must stay at its address until the destructor removes the
  // sink.
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) { OnLog(level, line); });
  engine::Log::SetStderrLevel(engine::LogLevel::Error);

  std::filesystem::path wanted = options.dataDir;
  if (wanted.empty()) {
    tempRoot_ = MakeTempRoot();
    if (tempRoot_.empty()) {
      error_ = "cannot make a temporary folder";
      return;
    }
    // The device id is kept beside the data folder: both stay inside the temporary folder.
    wanted = tempRoot_ / "data";
  }

  // A bot must not start the desktop's browser or mail program: links are logged, not opened.
  engine::UrlOpener::SetLauncher([](const std::string& url) {
    engine::Log::Info("monkey: link not opened: " + url);
    return true;
  });

  // From here as app/main.cpp starts the game.
  LogData::IsLogEnable = false;
  auto folder = engine::DataFolder::Resolve(wanted);
  if (folder.empty() || !engine::DataFolder::Set(folder)) {
    error_ = "cannot use the data folder '" + folder.string() + "'";
    return;
  }
  dataDir_ = folder;
  engine::SettingsStore::Open(engine::DataFolder::Path());
  engine::CipherSettings::SetCurrent(engine::CipherSettings::Load());

  // Held in a local until the scene is known to exist. On failure engine_ stays empty and the
  // destructor skips its engine part, so the presentation is stopped here.
  auto eng = std::make_unique<engine::Engine>(engine::EngineConfig{.seed = options.seed, .headless = true});
  engine::StartPresentation(*eng, engine::PresentationMode::Null);
  GameComposition::Compose();
  if (!eng->scenes().Exists(options.scene)) {
    error_ = "no scene named '" + options.scene + "'";
    engine::StopPresentation(*eng);
    return;
  }
  eng->scenes().LoadScene(options.scene);
  engine_ = std::move(eng);
}

MonkeyWorld::~MonkeyWorld() {
  if (engine_) {
    engine::FileWriter::Current().Flush();
    engine::SettingsStore::Current().Save();
    engine::StopPresentation(*engine_);
    engine_.reset();
  }
  engine::SettingsStore::Open({});
  engine::UrlOpener::SetLauncher(nullptr);
  // Removed after the engine is gone, so that its closing lines are still recorded, and before the
  // members OnLog writes to are destroyed.
  engine::Log::RemoveSink(sink_);
  if (!tempRoot_.empty()) {
    std::error_code ec;
    // The error code form does not throw on a file error, which would end the program inside a
    // destructor.
    std::filesystem::remove_all(tempRoot_, ec);
  }
}

void MonkeyWorld::Frame() {
  // The step is constant and not taken from the clock, so the number of frames alone sets the game
  // time.
  engine_->Frame(kFrameSeconds);
  ++frames_;
}

void MonkeyWorld::OnLog(engine::LogLevel level, std::string_view line) {
  recentLog_.emplace_back(line);
  if (recentLog_.size() > kRecentLogLines) recentLog_.pop_front();
  if (level != engine::LogLevel::Error) return;
  // Append only: Monkey keeps an index into this list, so removing or reordering lines would make
  // it skip or repeat some.
  if (missing_.size() < 1000 && NamesMissing(line)) missing_.emplace_back(line);
  // Repeats raise a count, so one error logged every frame takes a single one of the 50 places.
  for (auto& [text, count] : errors_)
    if (text == line) {
      ++count;
      return;
    }
  if (errors_.size() < 50) errors_.emplace_back(std::string(line), 1);
}

}  // namespace monkey
