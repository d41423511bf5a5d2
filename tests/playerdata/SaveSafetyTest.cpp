// Faults of the settings store and the record files at start: whatever happens to them, a
// readable save is never lost, and damaged files are kept for recovery.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "PlayerDataWorld.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"
#include "src/common/StaticData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/GameDataHandle.h"
#include "src/playerdata/ServerDataJson.h"
#include "support/TempDir.h"

using namespace playerdata_test;
using Tobrel::Demo::FileHandler;
namespace fs = std::filesystem;

namespace {

// A small tmpfs mounted over a folder, when the process may mount (root in a container with
// the capability); unmounted at destruction.
class SmallDisk {
 public:
  // The mount point must exist before the mount. A failed mount is not an error here: mounted_
  // stays false and the tests skip themselves.
  SmallDisk(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size + ",mode=0700").c_str()) == 0;
  }
  // MNT_DETACH takes the mount out of the tree even if a file on it is still open, so the
  // enclosing TempDir can then be removed.
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // A remount changes the flags and keeps the contents. Linux refuses to go read-only while a file
  // is open for writing, so the settings store must be closed first, as PlayerAtLevelSeven leaves
  // it.
  bool MakeReadOnly() { return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  bool MakeWritable() { return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0; }
  // Fills the disk with one file so that nothing more fits.
  void Fill() {
    int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string block(4096, 'f');
    // Writes until the disk refuses. A 512k disk has room for at most 128 blocks of 4096 bytes,
    // fewer once the save and the store are on it.
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// Another process holding a write lock on the whole file until destroyed.
class LockHolder {
 public:
  // Needs a real second process: fcntl locks belong to a process, so one taken here would not
  // conflict with the store's own access. The child reports y or n through the pipe, so the
  // constructor returns only after the lock was tried.
  explicit LockHolder(const fs::path& file) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      int fd = ::open(file.c_str(), O_RDWR);
      struct flock lock {};
      // The start and length stay 0 from the braces; a length of 0 means up to the end of the
      // file, however far it grows.
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      (void)!::write(fds[1], &ok, 1);
      // The child must not leave this branch, or it would go on running the test as a second copy.
      // It holds the lock until it is killed.
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char c = 'n';
    // The parent has closed its own write end, so if the child dies early or the fork failed, read
    // returns 0 instead of blocking and locked_ stays false.
    locked_ = ::read(fds[0], &c, 1) == 1 && c == 'y';
    ::close(fds[0]);
  }
  ~LockHolder() {
    // Guards the kill: pid_ is -1 when the pipe or the fork failed, and kill(-1) would signal
    // every process this one may reach.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

// Looks at the direct entries of the folder only, for names that begin with the prefix. The error
// code turns a missing folder into an empty list instead of an exception.
std::vector<fs::path> DamagedCopies(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(name + ".damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

// Each test sets up the player, damages files while the store is closed, calls Start and then
// checks what survived. The loader is created early but reads nothing until Start.
class SaveSafety : public ::testing::Test {
 protected:
  // A player at level 7 with 900 coins, past the first run, settings store closed.
  void PlayerAtLevelSeven(const fs::path& dataDir = {}) {
    WorldOptions options;
    if (!dataDir.empty()) options.dataDir = dataDir.string();
    world = std::make_unique<World>(options);
    loader = engine::GameObject::Create("GameDataHandle")->AddComponent<GameDataHandle>();
    ASSERT_TRUE(FileHandler::SaveToJSON(RecordAtLevel(7, 900), StaticData::ServerData));
    auto& settings = engine::SettingsStore::Current();
    settings.SetInt(StaticData::GameDataStore, 1);
    // The stored versions equal the current ones, so a version change plays no part in what the
    // start-up read decides.
    settings.SetString(StaticData::USER_APPVERSION, engine::DeviceInfo::AppVersion());
    settings.SetFloat(StaticData::FC_REMOTECONFIG_VERSION, FirebaseData::GetDataVersion());
    settings.SetInt(StaticData::FC_REMOTECONFIG_DATA_STATUS, 1);
    settings.SetString(StaticData::USER_UNIQUE_ID, "unique-7");
    settings.Save();
    // Moves the current store off the folder, after the Save, so that the faults act on a file
    // nobody has open.
    engine::SettingsStore::Open({});
  }
  fs::path Dir() const { return world->dataDir(); }
  fs::path Store() const { return Dir() / engine::SettingsStore::kFileName; }
  // What the game does at start: open the store on the data folder, then the start-up read.
  void Start() {
    engine::SettingsStore::Open(Dir());
    loader->ReadDefaults([](bool) {});
  }
  // Checks memory and file separately: a reset of just one of them would otherwise go unnoticed
  // until the next launch.
  void ExpectLevelSevenKept(const std::string& what) {
    EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 7) << what;
    EXPECT_EQ(world->owner().UserData.CurrentData.TotalCoins, 900) << what;
    auto saved = world->SavedRecord();
    ASSERT_TRUE(saved) << what;
    EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 7) << what;
    EXPECT_EQ(saved->CurrentData.TotalCoins, 900) << what;
  }
  // Runs before the fixture's members are destroyed, so the store has left the data folder when
  // the world goes.
  void TearDown() override { engine::SettingsStore::Open({}); }

  std::unique_ptr<World> world;
  GameDataHandle* loader = nullptr;
};

struct StoreFault {
  const char* name;
  std::function<void(const fs::path& store)> apply;
  bool damagedCopy;  // the unreadable store is kept beside the new one
};

class SettingsStoreFault : public SaveSafety, public ::testing::WithParamInterface<StoreFault> {};

TEST_P(SettingsStoreFault, KeepsTheSave) {
  const auto& c = GetParam();
  PlayerAtLevelSeven();
  c.apply(Store());
  Start();
  ExpectLevelSevenKept(c.name);
  EXPECT_EQ(DamagedCopies(Dir(), "settings.db").size(), c.damagedCopy ? 1u : 0u) << c.name;
}

void Overwrite(const fs::path& store, const std::string& bytes) {
  // SQLite keeps recent changes in the -wal file and could bring back old pages from it, so the
  // side files go along with the content. Removing a missing file is no error.
  for (const char* side : {"-wal", "-shm"}) fs::remove(store.string() + side);
  std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(14);
  std::string out(n, '\0');
  for (auto& ch : out) ch = static_cast<char>(rng() & 0xff);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreFault,
                         ::testing::Values(StoreFault{"random_bytes",
                                                      [](const fs::path& s) { Overwrite(s, RandomBytes(8192)); }, true},
                                           StoreFault{"truncated",
                                                      [](const fs::path& s) {
                                                        for (const char* side : {"-wal", "-shm"})
                                                          fs::remove(s.string() + side);
                                                        // Leaves a file that is cut short but not empty. The
                                                        // empty case below differs: SQLite takes a
                                                        // zero-length file for a new database, so no damaged
                                                        // copy is expected there.
                                                        fs::resize_file(s, 100);
                                                      },
                                                      true},
                                           StoreFault{"empty", [](const fs::path& s) { Overwrite(s, ""); }, false},
                                           StoreFault{"folder_in_its_place",
                                                      [](const fs::path& s) {
                                                        fs::remove(s);
                                                        for (const char* side : {"-wal", "-shm"})
                                                          fs::remove(s.string() + side);
                                                        // The file has to go first, since a folder cannot be
                                                        // created over it. The store then falls back to
                                                        // memory, as
                                                        // AResetAskedForLaterStillDeletesWithAMemoryStore
                                                        // checks.
                                                        fs::create_directory(s);
                                                      },
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSafety, LockedStoreIsRetriedThenPlayedInMemoryWithoutAReset) {
  PlayerAtLevelSeven();
  {
    // SQLite takes fcntl locks on the same file, so this one shuts it out. It lasts through the
    // whole of Start, so the retry fails as well; the end of the block releases it for the
    // reopening below.
    LockHolder other(Store());
    ASSERT_TRUE(other.Locked());
    Start();
    EXPECT_TRUE(engine::SettingsStore::Current().FellBackToMemory());
    EXPECT_TRUE(world->HasLog("trying again"));
    EXPECT_TRUE(world->HasLog("Settings store unavailable"));
    ExpectLevelSevenKept("locked");
    engine::SettingsStore::Open({});
  }
  // The real store is untouched: the next start finds everything.
  engine::SettingsStore store(Dir());
  EXPECT_EQ(store.GetString(StaticData::USER_UNIQUE_ID), "unique-7");
}

TEST_F(SaveSafety, StoreLostWithAReadableSaveIsNoFirstRun) {
  PlayerAtLevelSeven();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Store().string() + suffix);
  // A marker with no meaning to the game: a reset that clears the data folder would take it along.
  fs::create_directories(Dir() / "Other");
  Start();
  ExpectLevelSevenKept("store lost");
  // The flag went with the store and must be written again, so that the next start does not depend
  // on the save file alone to know that this is no first run.
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::GameDataStore), 1);
  EXPECT_TRUE(fs::exists(Dir() / "Other"));  // no wipe
}

TEST_F(SaveSafety, ReadOnlyFolder) {
  testsupport::TempDir root;
  // Declared after root, so the disk is unmounted before the folder beneath it is removed.
  SmallDisk disk(root.path() / "data", "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small filesystem here";
  PlayerAtLevelSeven(root.path() / "data");
  ASSERT_TRUE(disk.MakeReadOnly());
  Start();
  ExpectLevelSevenKept("read-only");
  // A save that cannot be written leaves the old file.
  world->StartGame();
  world->owner().UserData.CurrentData.CurrentLevelIndex = 8;
  world->owner().SaveLocalData();
  engine::FileWriter::Current().Flush();  // the write is tried (and fails) while the folder is read-only
  ASSERT_TRUE(disk.MakeWritable());
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 7);
  engine::SettingsStore::Open({});
  // The disk and its folder are locals and go at the end of this body, before TearDown and the
  // fixture's members. The store and the world have to let go of the folder here.
  world.reset();
}

TEST_F(SaveSafety, FullDisk) {
  testsupport::TempDir root;
  SmallDisk disk(root.path() / "data", "512k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small filesystem here";
  PlayerAtLevelSeven(root.path() / "data");
  // Filled only after the player's files are written, so the save and the store are complete
  // before space runs out.
  disk.Fill();
  Start();
  ExpectLevelSevenKept("full disk at start");
  world->StartGame();
  world->owner().UserData.CurrentData.CurrentLevelIndex = 8;
  world->owner().SaveLocalData();
  auto saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 7);  // the old file, whole
  // With room again the next save must succeed: the failed one may not block later writes, and the
  // file moves from 7 to 8.
  fs::remove(root.path() / "data" / "filler");
  world->owner().SaveLocalData();
  saved = world->SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->CurrentData.CurrentLevelIndex, 8);
  engine::SettingsStore::Open({});
  world.reset();
}

TEST_F(SaveSafety, UnreadableSaveIsMovedAsideBeforeTheReset) {
  PlayerAtLevelSeven();
  const std::string damaged = "%%% not a save %%%";
  // The temporary stream closes at the end of this statement, so the bytes are on file before
  // Start reads them.
  std::ofstream(Dir() / "ServerData" / "ServerData", std::ios::trunc) << damaged;
  Start();
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 1);  // the reset still happens
  // The copy is looked for beside the ServerData folder, not in it: ResetLocalData removes that
  // folder, and a copy inside would be lost with it.
  auto copies = DamagedCopies(Dir(), "ServerData");
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream in(copies[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  EXPECT_TRUE(world->HasLog("Unreadable ServerData moved to " + copies[0].string()));
}

TEST_F(SaveSafety, DamagedStoreCopySurvivesAFirstRunReset) {
  PlayerAtLevelSeven();
  Overwrite(Store(), RandomBytes(4096));
  fs::remove(Dir() / "ServerData" / "ServerData");  // nothing readable left: a real first run
  Start();
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 1);
  EXPECT_EQ(DamagedCopies(Dir(), "settings.db").size(), 1u);
}

// Here the first-run flag is gone too, so the start cannot know of an earlier run from the store.
// The unreadable file alone must be enough for a copy to be kept, although the player starts again
// at level 1.
TEST_F(SaveSafety, UnreadableSaveWithTheStoreLostIsMovedAsideBeforeTheFirstRunReset) {
  PlayerAtLevelSeven();
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Store().string() + suffix);
  std::ofstream(Dir() / "ServerData" / "ServerData", std::ios::trunc) << "%%% damaged %%%";
  Start();
  EXPECT_EQ(world->owner().UserData.CurrentData.CurrentLevelIndex, 1);
  EXPECT_EQ(DamagedCopies(Dir(), "ServerData").size(), 1u);
}

TEST_F(SaveSafety, AResetAskedForLaterStillDeletesWithAMemoryStore) {
  PlayerAtLevelSeven();
  fs::remove(Store());
  for (const char* side : {"-wal", "-shm"}) fs::remove(Store().string() + side);
  fs::create_directory(Store());
  Start();
  ASSERT_TRUE(engine::SettingsStore::Current().FellBackToMemory());
  // The same memory store must keep the save at start and still let the explicit reset below
  // delete it: the protection covers the start-up read, not a reset that was asked for.
  ExpectLevelSevenKept("memory store");
  loader->ResetLocalData();  // as after an account deletion
  EXPECT_FALSE(fs::exists(Dir() / "ServerData"));
}

TEST_F(SaveSafety, StaleTemporaryFilesGoAtStart) {
  PlayerAtLevelSeven();
  // Left by a killed writer (no such process), and one of a live writer (this test's parent).
  const fs::path stale = Dir() / "ServerData" / ".ServerData.tmp-999999999-0-1";
  // The process id stands right after "tmp-" and decides the file's fate. 999999999 is above the
  // highest id Linux gives out, 4194304, so the stale file can have no living writer.
  const fs::path live = Dir() / "ServerData" / (".ServerData.tmp-" + std::to_string(::getppid()) + "-0-1");
  std::ofstream(stale) << "x";
  std::ofstream(live) << "x";
  Start();
  ExpectLevelSevenKept("temporary files");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

}  // namespace
