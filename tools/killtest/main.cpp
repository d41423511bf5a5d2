// killtest: kills the real game with SIGKILL at random moments while it starts, loads the save,
// logs in offline and saves, and checks after every kill that each file it left is whole: the
// save decrypts and loads with at least the progress confirmed before the kill, the settings
// store opens, the saved configuration decrypts.
//
// Game rounds "play" first: they raise the saved level by one through the game's own file writer
// (that level is then confirmed on disk), launch the game on the same data folder and kill it
// after a random delay. Saver rounds then fork a process that runs the game's save owner and
// saves progress over and over (a level and coins more each time, and a stored setting), telling
// the parent each level whose save has returned; it is killed after a random delay, and the
// last level it confirmed must be on disk.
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

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/RemoteValues.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseConfig.h"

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

constexpr const char* kSaverKey = "killtest_level";

// The saving process: never returns.
[[noreturn]] void RunSaver(const fs::path& dir, int confirmFd) {
  engine::Reachability::SetOverride(false);
  engine::Engine eng;
  engine::SettingsStore::Open(dir);
  // The configuration holder learns that the game started; saves are gated on it.
  engine::GameObject::Create("FirebaseConfig")->AddComponent<FirebaseConfig>();
  auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
  auto text = FileHandler::ReadFile(StaticData::ServerData);
  auto record = text && !text->empty() ? RecordJson::ReadServerData(*text) : std::nullopt;
  if (record) {
    owner->UserData = std::move(*record);
  } else {
    owner->UserData.AddDefault();
  }
  owner->OnDataReceive();  // the game has started: saves are written from now on
  if (!RemoteValues::IsGameStarted()) ::_exit(4);
  for (;;) {
    auto& data = owner->UserData.CurrentData;
    ++data.CurrentLevelIndex;
    data.TotalCoins += 10;
    owner->SaveLocalData();
    // The save is written by the writer thread: it counts as confirmed once it is on disk.
    engine::FileWriter::Current().Flush();
    engine::SettingsStore::Current().SetInt(kSaverKey, data.CurrentLevelIndex);
    const int level = data.CurrentLevelIndex;
    if (::write(confirmFd, &level, sizeof level) != sizeof level) ::_exit(3);
    eng.Frame(1.0f / 60.0f);
  }
}

// The last level the saver confirmed before it died; 0 when none.
int LastConfirmed(int readFd) {
  int level = 0;
  int value = 0;
  while (::read(readFd, &value, sizeof value) == sizeof value) level = value;
  return level;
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
  int saverKills = -1;
  int saverMaxDelayMs = 300;
  app.add_option("--saver-kills", saverKills, "Kills of the saving process (default: as many as --kills)");
  app.add_option("--saver-max-delay-ms", saverMaxDelayMs, "Longest wait before a saver kill")
      ->check(CLI::PositiveNumber);
  app.add_option("--data-dir", dataDir, "Data folder to use (default: a fresh one, removed at the end)");
  CLI11_PARSE(app, argc, argv);
  if (saverKills < 0) saverKills = kills;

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
      "killtest: %d kills of the game (%d after the game had rewritten the save), %d failures: unreadable save %d, "
      "progress lost %d, settings store damaged %d, configuration unreadable %d; confirmed level %d\n",
      t.kills, t.afterAGameSave, t.Failures(), t.unreadableSave, t.progressLost, t.storeDamaged, t.configUnreadable,
      confirmed);
  std::fflush(stdout);

  // Saver rounds: kills in the middle of saving.
  Tally s;
  long saves = 0;
  std::uniform_int_distribution<int> saverDelay(0, saverMaxDelayMs);
  for (int round = 1; round <= saverKills && t.Failures() == 0; ++round) {
    int fds[2];
    if (::pipe(fds) != 0) return 2;
    const int before = SavedLevel().value_or(0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      RunSaver(dir, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(saverDelay(rng)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const int last = LastConfirmed(fds[0]);
    ::close(fds[0]);
    ++s.kills;
    if (last > 0) saves += last - before;
    bool unreadable = false;
    auto level = SavedLevel(&unreadable);
    if (unreadable) ++s.unreadableSave;
    if (!level || *level < std::max(last, before)) ++s.progressLost;
    {
      engine::SettingsStore store(dir);
      if (!store.IsPersistent() || CountDamagedCopies(dir) > 0) ++s.storeDamaged;
      if (last > 0 && store.GetInt(kSaverKey) < last - 1) ++s.progressLost;  // the setting of the save before
    }
    if (s.Failures() > 0) {
      std::printf("killtest: saver round %d failed (unreadable save %d, progress lost %d, store damaged %d)\n", round,
                  s.unreadableSave, s.progressLost, s.storeDamaged);
      break;
    }
  }
  if (saverKills > 0) {
    std::printf(
        "killtest: %d kills while saving (%ld saves confirmed), %d failures: unreadable save %d, progress lost %d, "
        "settings store damaged %d; level on disk %d\n",
        s.kills, saves, s.Failures(), s.unreadableSave, s.progressLost, s.storeDamaged, SavedLevel().value_or(0));
  }
  if (ownFolder) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return t.Failures() + s.Failures() == 0 ? 0 : 1;
}
