/*
 * Checks that the recursive delete in Files stays within the data folder. Each test gets a new
 * tree from the fixture: a data folder holding a save file and a link that leads out of it, a
 * folder outside, and a folder that $HOME points to. A test calls RemoveAllInsideDataFolder, then
 * compares the returned RemoveResult with what is left on disk. The data folder is global state,
 * so SetUp registers it again before each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "StorageTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempDir.h"

namespace {
using engine::Files;
using engine::RemoveResult;
namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs.
void WriteRaw(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Uses lstat, so a link would give its own mode and not its target's. The zeroed struct makes a
// failed call return 0.
mode_t Mode(const fs::path& p) {
  struct stat st {};
  lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// root/
//   data/              the data folder
//     ServerData/ServerData
//     link -> ../outside
//   outside/keep.txt   must survive everything
//   home/              a stand-in $HOME
class RemoveAllTest : public ::testing::Test {
 protected:
  testsupport::TempDir root;
  fs::path data = root.path() / "data";
  fs::path outside = root.path() / "outside";
  fs::path home = root.path() / "home";
  // Has to stay below home: members are built in declaration order, and this one reads home's
  // characters.
  storagetest::ScopedEnv homeEnv{"HOME", home.c_str()};

  void SetUp() override {
    ASSERT_TRUE(engine::DataFolder::Set(data));
    fs::create_directories(data / "ServerData");
    WriteRaw(data / "ServerData" / "ServerData", "save");
    fs::create_directories(outside);
    WriteRaw(outside / "keep.txt", "keep");
    fs::create_symlink(outside, data / "link");
    fs::create_directories(home);
    WriteRaw(home / "notes.txt", "mine");
  }

  void ExpectOutsideIntact() {
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(home / "notes.txt"));
  }
};

TEST_F(RemoveAllTest, RefusesEverythingNotInsideTheDataFolder) {
  struct Case {
    const char* name;
    fs::path path;
  };
  // The dot-dot and link entries begin with the data folder's own path, so a plain prefix
  // comparison would accept them. They are refused for where they lead.
  const Case cases[] = {
      {"empty", ""},
      {"root", "/"},
      {"home", home},
      {"home with trailing slash", home / ""},
      {"sibling folder", outside},
      {"file outside", outside / "keep.txt"},
      {"dot-dot escape", data / ".." / "outside"},
      {"parent of the data folder", root.path()},
      {"through a link to outside", data / "link" / "keep.txt"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Files::RemoveAllInsideDataFolder(c.path, &error), RemoveResult::Refused) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    ExpectOutsideIntact();
    EXPECT_TRUE(fs::exists(data / "ServerData" / "ServerData")) << c.name;
  }
}

TEST_F(RemoveAllTest, RefusesWhenTheDataFolderIsHome) {
  // With $HOME itself registered as the data folder, being inside it is no longer enough: both the
  // folder and a file in it are refused.
  ASSERT_TRUE(engine::DataFolder::Set(home));
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(home), RemoveResult::Refused);
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(home / "notes.txt"), RemoveResult::Refused);
  ExpectOutsideIntact();
}

TEST_F(RemoveAllTest, RemovesALinkButNotItsTarget) {
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data / "link"), RemoveResult::Ok);
  // symlink_status looks at the link itself. A plain exists would follow it and also report false
  // for a link left behind with its target gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "link")));
  ExpectOutsideIntact();
}

TEST_F(RemoveAllTest, RemovesFilesAndFoldersInside) {
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data / "ServerData" / "ServerData"), RemoveResult::Ok);
  EXPECT_FALSE(fs::exists(data / "ServerData" / "ServerData"));
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data / "ServerData"), RemoveResult::Ok);
  EXPECT_FALSE(fs::exists(data / "ServerData"));
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data / "ServerData"), RemoveResult::NotFound);
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data / "nothing" / "here"), RemoveResult::NotFound);
}

TEST_F(RemoveAllTest, RemovesReadOnlyTreesWithoutTouchingLinkTargets) {
  auto tree = data / "cache";
  fs::create_directories(tree / "deep" / "deeper");
  WriteRaw(tree / "deep" / "deeper" / "f", "x");
  WriteRaw(tree / "deep" / "g", "y");
  fs::create_symlink(outside, tree / "deep" / "out");
  chmod((tree / "deep" / "deeper" / "f").c_str(), 0400);
  chmod((tree / "deep" / "deeper").c_str(), 0500);
  // Deleting an entry needs write permission on the folder that holds it. With deep at 0500, a
  // user other than root can remove g, deeper and out only after the call has loosened the modes
  // within the tree.
  chmod((tree / "deep").c_str(), 0500);
  chmod(outside.c_str(), 0500);
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(tree), RemoveResult::Ok);
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ(Mode(outside), 0500u) << "permissions changed through a link";
  chmod(outside.c_str(), 0755);
  ExpectOutsideIntact();
}

TEST_F(RemoveAllTest, EmptyingTheDataFolderKeepsTheFolderAndTheSettingsStore) {
  ASSERT_TRUE(Files::WriteAtomic(data / "fennick-device-id", "id"));
  ASSERT_TRUE(Files::WriteAtomic(data / "ServerData.damaged-000001-20300101T000000.000Z", "old"));
  engine::SettingsStore store(data);
  ASSERT_TRUE(store.IsPersistent());
  ASSERT_TRUE(store.SetInt("user_data_store_once", 1));
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(data), RemoveResult::Ok);
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_FALSE(fs::exists(data / "ServerData"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "link")));
  EXPECT_TRUE(fs::exists(data / engine::SettingsStore::kFileName));
  EXPECT_TRUE(fs::exists(data / "fennick-device-id"));
  // Kept although its name starts with ServerData, while the ServerData folder beside it is
  // deleted.
  EXPECT_TRUE(fs::exists(data / "ServerData.damaged-000001-20300101T000000.000Z"));
  ExpectOutsideIntact();
  // The open store keeps working, and what it wrote before and after survives a reopen.
  ASSERT_TRUE(store.SetInt("after", 2));
  engine::SettingsStore reopened(data);
  EXPECT_EQ(reopened.GetInt("user_data_store_once"), 1);
  EXPECT_EQ(reopened.GetInt("after"), 2);
}

TEST_F(RemoveAllTest, ReportsAccessErrors) {
  if (geteuid() == 0) GTEST_SKIP() << "root may delete anything";
  auto locked = data / "locked";
  fs::create_directories(locked);
  WriteRaw(locked / "f", "x");
  // Without write permission on locked, f cannot be unlinked. The read-only tree above could be
  // deleted because the locked folders were inside the target; here the locked folder is the
  // target's parent, and the call leaves it as it is.
  chmod(locked.c_str(), 0500);
  std::string error;
  EXPECT_EQ(Files::RemoveAllInsideDataFolder(locked / "f", &error), RemoveResult::AccessError);
  EXPECT_NE(error.find("locked"), std::string::npos);
  chmod(locked.c_str(), 0700);
}

}  // namespace
