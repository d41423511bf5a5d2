// Save and load of the player's record: one local write of a full record (SaveLocalData: the
// main thread's copy, then JSON, cipher and atomic write with sync on the writer thread) and the
// start-up load (GameDataHandle::ReadDefaults on a
// launch that finds a save). Prints "name: value" lines.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Reachability.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/playerdata/EncryptionData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataJson.h"
#include "src/playerdata/UserDataHandle.h"
#include "src/services/FirebaseConfig.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The double representation keeps fractions, so 1500 ns gives 1.5.
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Stats {
  double median = 0, p90 = 0, mean = 0;
};

// Takes its own copy to sort, so the caller's samples keep their order. The vector must not be
// empty, as the indexing and the division both need a sample. With 300 samples the median is entry
// 150 and p90 entry 270 of the sorted list; for an even count that is the upper of the two middle
// values, not their mean.
Stats Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  Stats s;
  s.median = v[v.size() / 2];
  s.p90 = v[v.size() * 9 / 10];
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  return s;
}

// A record as a long-time player has it: every field set, 500 levels of progress, rewards queued.
void Fill(ServerData& record) {
  record.AddDefault();
  record.UserProfileData.UserName = "A player with a long display name";
  record.UserProfileData.InstallReference = "utm_source=store&utm_medium=organic&utm_campaign=launch";
  auto& data = record.CurrentData;
  data.CurrentLevelIndex = 501;
  data.TotalCoins = 123456;
  data.TotalLives = 3;
  data.LivesExpirationTime = "5249110478460000000";
  // Scores run from 4007 at level 1 to 7500 at level 500. The entries are appended, so the load
  // loop's check for exactly 500 relies on AddDefault leaving this list empty.
  for (int i = 1; i <= 500; ++i) data.LevelProgressData.push_back({i, 4000 + i * 7});
  // Changes only the power-ups already in the list and adds none.
  for (auto& p : data.PowerUpData) p.ExpirationTime = "5249110478460000000";
  data.IsTutorialComplete = data.IsExtraLengthTutorialComplete = data.IsBallInHandTutorialComplete = true;
  for (int k = 0; k < 6; ++k)
    record.PendingRewards.RewardData.emplace_back(static_cast<PowerUpType>(k), 100, false, 0, "5249110478460000000");
}

void Print(const char* name, const Stats& s) {
  std::printf("%s_median_us: %.1f\n%s_p90_us: %.1f\n%s_mean_us: %.1f\n", name, s.median, name, s.p90, name, s.mean);
}

}  // namespace

// Returns 1 if the folder can't be made or a read-back check fails. The timings never affect the
// exit code.
int main() {
  char pattern[] = "/tmp/fennick-save-bench-XXXXXX";
  // mkdtemp writes the final name into the array, so the folder path is taken from it only
  // afterwards.
  if (!::mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  LogData::IsLogEnable = false;
  engine::Reachability::SetOverride(false);
  engine::DeviceInfo::SetIdentityFile(folder / "device-id");
  int result = 0;
  {
    // This block ends the engine's life before the settings store is reopened and the folder
    // removed.
    engine::Engine engine;
    engine::DataFolder::Set(folder / "data");
    engine::SettingsStore::Open(folder / "data");
    engine::GameObject::Create("FirebaseConfig")->AddComponent<FirebaseConfig>();
    auto* owner = engine::GameObject::Create("UserDataHandle")->AddComponent<Tobrel::UserDataHandle>();
    engine.Frame(1.0f / 60);
    // Filled after the first frame, so that nothing the components do in that frame can replace
    // the record.
    Fill(owner->UserData);
    owner->OnDataReceive();  // the game has started: saves are written

    // Size of the plain JSON before the cipher, taken while the coin count is still 123456.
    const std::size_t bytes = RecordJson::Write(owner->UserData).size();
    // The main thread's cost of a save (copy and queue), and the write's own time on the writer
    // thread (JSON, cipher, atomic write with sync), one save at a time.
    std::vector<double> saves, mainThread;
    for (int i = 0; i < 300; ++i) {
      // Gives each save a record that differs from the one before it.
      owner->UserData.CurrentData.TotalCoins = i;
      const auto t0 = Clock::now();
      owner->SaveLocalData();
      const auto t1 = Clock::now();
      // Waits for the writer thread, so the next save starts with nothing queued. The first figure
      // therefore spans copy, queue and write, while the second stops at t1, before this wait.
      engine::FileWriter::Current().Flush();
      saves.push_back(Micros(Clock::now() - t0));
      mainThread.push_back(Micros(t1 - t0));
    }
    auto saved = Tobrel::Demo::FileHandler::ReadFile(StaticData::ServerData);
    if (!saved || !RecordJson::ReadServerData(*saved)) result = 1;

    auto& settings = engine::SettingsStore::Current();
    // Stores the versions the running program itself reports, so the loads below see a launch of
    // the same version that has a save.
    settings.SetInt(StaticData::GameDataStore, 1);
    settings.SetString(StaticData::USER_APPVERSION, engine::DeviceInfo::AppVersion());
    settings.SetFloat(StaticData::FC_REMOTECONFIG_VERSION, FirebaseData::GetDataVersion());
    auto* loader = engine::GameObject::Create("GameDataHandle")->AddComponent<GameDataHandle>();
    std::vector<double> loads;
    for (int i = 0; i < 100; ++i) {
      // Set anew before each load and outside the timing, so that every pass starts from the same
      // status.
      settings.SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 1);
      // Without this reset the 500 levels of the previous pass would satisfy the check below even
      // if nothing was loaded.
      owner->UserData = ServerData{};
      const auto t0 = Clock::now();
      // The clock stops when the call returns and the callback is ignored, so the record has to be
      // filled by then.
      loader->ReadDefaults([](bool) {});
      loads.push_back(Micros(Clock::now() - t0));
      if (owner->UserData.CurrentData.LevelProgressData.size() != 500) result = 1;
    }
    // Where a save's time goes.
    std::vector<double> jsonWrites, encrypts, fileWrites, decrypts, parses;
    // Each time stamp closes one part and opens the next, so the five parts follow without gaps.
    // All of them run on this thread, on the record the last load left.
    for (int i = 0; i < 300; ++i) {
      auto t0 = Clock::now();
      const std::string json = RecordJson::Write(owner->UserData);
      auto t1 = Clock::now();
      auto cipher = EncryptionData::Encrypt(json);
      auto t2 = Clock::now();
      // A separate file name leaves the saved record untouched for the read loop below.
      engine::Files::WriteAtomic(folder / "data" / "probe", *cipher);
      auto t3 = Clock::now();
      auto plain = EncryptionData::Decrypt(*cipher);
      auto t4 = Clock::now();
      auto parsed = RecordJson::ReadServerData(*plain);
      auto t5 = Clock::now();
      if (!parsed) result = 1;
      jsonWrites.push_back(Micros(t1 - t0));
      encrypts.push_back(Micros(t2 - t1));
      fileWrites.push_back(Micros(t3 - t2));
      decrypts.push_back(Micros(t4 - t3));
      parses.push_back(Micros(t5 - t4));
    }
    std::vector<double> reads;
    for (int i = 0; i < 300; ++i) {
      const auto t0 = Clock::now();
      auto text = Tobrel::Demo::FileHandler::ReadFile(StaticData::ServerData);
      // A failed read becomes an empty record and so a failed check, instead of a dereference of
      // nothing.
      auto record = text ? RecordJson::ReadServerData(*text) : std::nullopt;
      reads.push_back(Micros(Clock::now() - t0));
      if (!record) result = 1;
    }
    std::printf("record_json_bytes: %zu\n", bytes);
    Print("save_local_write", Summarise(saves));
    Print("part_json_write", Summarise(jsonWrites));
    Print("part_encrypt", Summarise(encrypts));
    Print("part_atomic_file_write", Summarise(fileWrites));
    Print("part_decrypt", Summarise(decrypts));
    Print("part_json_parse", Summarise(parses));
    Print("read_and_parse_record", Summarise(reads));
    Print("load_at_start", Summarise(loads));
    // The targets are printed for comparison only; no figure is tested against them.
    std::printf("save_local_write_target_us: 1000\n");
    const Stats main = Summarise(mainThread);
    // Samples are in microseconds, so a p90 of 85 prints as 0.0850 ms.
    std::printf("main_thread_save_p90_ms: %.4f\n", main.p90 / 1000.0);
    std::printf("main_thread_save_ms: %.4f\n", main.median / 1000.0);
    std::printf("main_thread_save_target_ms: 0.1\n");
    std::printf("check: %s\n", result == 0 ? "ok" : "FAILED");
  }
  engine::SettingsStore::Open({});
  engine::Reachability::SetOverride(std::nullopt);
  engine::DeviceInfo::SetIdentityFile({});
  std::error_code ec;
  // With the error code a failed removal neither throws nor changes the result.
  fs::remove_all(folder, ec);
  return result;
}
