// killtest: kills the real game with SIGKILL at random moments while it starts, loads the save,
// logs in offline and saves, and checks after every kill that each file it left is whole: the
// save decrypts and loads with at least the progress confirmed before the kill, the settings
// store opens, the saved configuration decrypts.
//
// Each round "plays" first: it raises the saved level by one through the game's own file writer
// (that level is then confirmed on disk), launches the game on the same data folder and kills
// it after a random delay.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataJson.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Tobrel::Demo::FileHandler;

struct Tally {
  int kills = 0;
  int afterAGameSave = 0;  // the game had rewritten the save before it was killed
  int unreadableSave = 0;
  int progressLost = 0;
  int storeDamaged = 0;
  int configUnreadable = 0;
  int Failures() const { return unreadableSave + progressLost + storeDamaged + configUnreadable; }
};

// The saved record's level; nothing when the file is missing or unreadable.
std::optional<int> SavedLevel(bool* unreadable = nullptr) {
  if (!FileHandler::FileExits(StaticData::ServerData)) return std::nullopt;
  auto text = FileHandler::ReadFile(StaticData::ServerData);
  auto record = text && !text->empty() ? RecordJson::ReadServerData(*text) : std::nullopt;
  if (!record) {
    if (unreadable) *unreadable = true;
    return std::nullopt;
  }
  return record->CurrentData.CurrentLevelIndex;
}

fs::file_time_type Stamp(const fs::path& p) {
  std::error_code ec;
  auto t = fs::last_write_time(p, ec);
  return ec ? fs::file_time_type{} : t;
}

int CountDamagedCopies(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

pid_t Launch(const std::string& game, const fs::path& dataDir, std::uint64_t seed) {
  std::vector<std::string> args = {game,         "--headless",     "--frames", "100000",
                                   "--data-dir", dataDir.string(), "--seed",   std::to_string(seed)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"killtest: SIGKILLs the real game at random moments and checks every file it leaves"};
  std::string game = FENNICK_GAME_BINARY;
  std::string dataDir;
  int kills = 100;
  int maxDelayMs = 2500;
  std::uint64_t seed = 1;
  app.add_option("--game", game, "The fennick program");
  app.add_option("--kills", kills, "Number of kills")->check(CLI::PositiveNumber);
  app.add_option("--max-delay-ms", maxDelayMs, "Longest wait before a kill")->check(CLI::PositiveNumber);
  app.add_option("--seed", seed, "Seed of the kill delays");
  app.add_option("--data-dir", dataDir, "Data folder to use (default: a fresh one, removed at the end)");
  CLI11_PARSE(app, argc, argv);

  engine::Log::SetStderrLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  LogData::IsLogEnable = false;
  const bool ownFolder = dataDir.empty();
  if (ownFolder) dataDir = (fs::temp_directory_path() / ("fennick-killtest-" + std::to_string(::getpid()))).string();
  const fs::path dir = engine::DataFolder::Resolve(dataDir);
  if (!engine::DataFolder::Set(dir)) return 2;

  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> delay(0, maxDelayMs);
  Tally t;
  int confirmed = 0;
  for (int round = 1; round <= kills; ++round) {
    // Play: the next level, written and synced by the game's writer.
    if (auto level = SavedLevel()) {
      auto text = FileHandler::ReadFile(StaticData::ServerData);
      auto record = RecordJson::ReadServerData(*text);
      record->CurrentData.CurrentLevelIndex = *level + 1;
      if (FileHandler::SaveToJSON(RecordJson::Write(*record), StaticData::ServerData)) confirmed = *level + 1;
    }
    const auto before = Stamp(dir / StaticData::ServerData / StaticData::ServerData);
    const pid_t pid = Launch(game, dir, seed + static_cast<std::uint64_t>(round));
    if (pid <= 0) {
      std::fprintf(stderr, "killtest: cannot start %s\n", game.c_str());
      return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++t.kills;
    if (Stamp(dir / StaticData::ServerData / StaticData::ServerData) != before) ++t.afterAGameSave;

    bool unreadable = false;
    auto level = SavedLevel(&unreadable);
    if (unreadable) ++t.unreadableSave;
    if (confirmed > 0 && (!level || *level < confirmed)) ++t.progressLost;
    if (level) confirmed = std::max(confirmed, *level);
    {
      engine::SettingsStore store(dir);
      if (!store.IsPersistent() || CountDamagedCopies(dir) > 0) ++t.storeDamaged;
    }
    if (FileHandler::FileExits(StaticData::DefaultData) && !FileHandler::ReadFile(StaticData::DefaultData))
      ++t.configUnreadable;
    if (t.Failures() > 0) {
      std::printf("killtest: round %d failed (unreadable save %d, progress lost %d, store damaged %d, config %d)\n",
                  round, t.unreadableSave, t.progressLost, t.storeDamaged, t.configUnreadable);
      break;
    }
    if (round % 100 == 0) {
      std::printf("killtest: %d kills, level %d\n", round, confirmed);
      std::fflush(stdout);
    }
  }
  std::printf(
      "killtest: %d kills (%d after the game had rewritten the save), %d failures: unreadable save %d, progress lost "
      "%d, settings store damaged %d, configuration unreadable %d; confirmed level %d\n",
      t.kills, t.afterAGameSave, t.Failures(), t.unreadableSave, t.progressLost, t.storeDamaged, t.configUnreadable,
      confirmed);
  if (ownFolder) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return t.Failures() == 0 ? 0 : 1;
}
