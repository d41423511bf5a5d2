/*
 * Checks that the data folder comes from an explicit argument first, then XDG_DATA_HOME, then
 * HOME, and that setting it creates a folder only its owner can enter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "StorageTestSupport.h"
#include "engine/storage/DataFolder.h"
#include "support/TempDir.h"

namespace {
using engine::DataFolder;
namespace fs = std::filesystem;
using storagetest::ScopedEnv;

TEST(DataFolder, ResolutionOrder) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    // The trailing slash must go, since fs::path treats "a/" and "a" as different paths.
    EXPECT_EQ(DataFolder::Resolve("/games/fennick/"), fs::path("/games/fennick"));
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/xdg/data/fennick"));
  }
  {
    // A relative XDG_DATA_HOME is ignored, giving the same result as an unset one below.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/home/player/.local/share/fennick"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::Resolve(), fs::path("/home/player/.local/share/fennick"));
  }
  EXPECT_TRUE(DataFolder::Resolve("relative/dir").is_absolute());
}

TEST(DataFolder, SetCreatesAPrivateFolder) {
  testsupport::TempDir root;
  auto data = root.path() / "nested" / "fennick";
  ASSERT_TRUE(DataFolder::Set(data));
  EXPECT_EQ(DataFolder::Path(), data);
  struct stat st {};
  ASSERT_EQ(stat(data.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::ofstream(root.path() / "file") << "x";
  // A regular file cannot become the folder; the refused call must leave the earlier path in
  // force.
  EXPECT_FALSE(DataFolder::Set(root.path() / "file"));
  EXPECT_EQ(DataFolder::Path(), data);
}

}  // namespace
