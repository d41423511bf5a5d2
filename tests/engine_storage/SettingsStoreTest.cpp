/*
 * Checks a key-value store of ints, floats and strings kept in settings.db within a given folder.
 * Several tests write through one store, then open a second one on the same folder and read from
 * that, so what they compare has been through the file. Others cover a damaged file, a folder that
 * cannot be used, a store without a file, and the shared store that Open puts behind Current.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempDir.h"

namespace {
using engine::SettingsStore;
namespace fs = std::filesystem;

TEST(SettingsStore, ValuesSurviveAReopen) {
  testsupport::TempDir dir;
  const std::string weird = "'; DROP TABLE settings; --";
  const std::string unicode = "h\xC3\xA9llo \xF0\x9F\x8E\xB1";
  {
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), dir.path() / "settings.db");
    ASSERT_TRUE(store.SetInt("max", INT_MAX));
    ASSERT_TRUE(store.SetInt("min", INT_MIN));
    ASSERT_TRUE(store.SetFloat("user_app_version", 1.2f));
    ASSERT_TRUE(store.SetFloat("huge", 3.4e38f));
    ASSERT_TRUE(store.SetFloat("nan", std::nanf("")));
    ASSERT_TRUE(store.SetString("text", unicode));
    ASSERT_TRUE(store.SetString("empty", ""));
    ASSERT_TRUE(store.SetString(weird, weird));
    ASSERT_TRUE(store.SetString("", "empty key"));
    // The length is passed because a plain literal would stop at the NUL and store just the letter
    // a.
    ASSERT_TRUE(store.SetString("nul", std::string("a\0b", 3)));
    ASSERT_TRUE(store.SetInt("replaced", 1));
    ASSERT_TRUE(store.SetString("replaced", "now text"));
  }
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetFloat("user_app_version"), 1.2f);
  EXPECT_EQ(store.GetFloat("huge"), 3.4e38f);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetString("text"), unicode);
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString(weird), weird);
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(store.GetString("replaced"), "now text");
  // A key holds one value of one type: the later text took the place of int 1, so an int read
  // falls to its default.
  EXPECT_EQ(store.GetInt("replaced", -1), -1);
}

// Reads made after each change, including keys read before it, give what the file now holds.
TEST(SettingsStore, EveryChangeShowsInTheNextReadAsInTheFile) {
  testsupport::TempDir dir;
  SettingsStore store(dir.path());
  const std::vector<std::string> keys = {"sound_enable", "f", "s", "never"};
  // Turns the four reads of each key into one line of text. After sound_enable is set to 1, its
  // line is "sound_enable 1 1 1.000000 dflt". Comparing text also lets a NaN match itself, which
  // it would not do as a float.
  auto read = [&](SettingsStore& s) {
    std::vector<std::string> seen;
    for (const auto& k : keys) {
      seen.push_back(k + " " + std::to_string(s.HasKey(k)) + " " + std::to_string(s.GetInt(k, -7)) + " " +
                     std::to_string(s.GetFloat(k, -7.5f)) + " " + s.GetString(k, "dflt"));
    }
    return seen;
  };
  // Run in order on one store, each from the state the previous one left, so that int, float, text
  // and deletion follow one another on the same keys.
  const std::vector<std::function<void()>> changes = {
      [&] { store.SetInt("sound_enable", 1); },
      [&] { store.SetInt("sound_enable", 0); },
      [&] { store.SetFloat("f", 0.25f); },
      [&] { store.SetString("f", "now text"); },
      [&] { store.SetString("s", "a"); },
      [&] { store.SetString("s", ""); },
      [&] { store.DeleteKey("sound_enable"); },
      [&] { store.SetInt("sound_enable", 1); },
      [&] { store.DeleteAll(); },
      [&] { store.SetInt("f", 3); },
      [&] { store.SetFloat("f", std::nanf("")); },
      [&] { store.DeleteKey("never"); },
  };
  read(store);  // every key read once before any change
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    const auto mine = read(store);
    // A new store has no earlier reads to lean on, so it shows what the file holds while the first
    // store is still open.
    SettingsStore file(dir.path());
    EXPECT_EQ(mine, read(file)) << "after change " << i;
  }
  // DeleteAll removed the key and no later change set it, so this is the default of 0.
  EXPECT_EQ(store.GetInt("sound_enable"), 0);
  store.SetInt("sound_enable", 1);
  EXPECT_EQ(store.GetInt("sound_enable"), 1);
}

TEST(SettingsStore, ReadingAnotherTypeFollowsTheRules) {
  // An empty path gives a store with no file behind it, which is enough to test conversions.
  SettingsStore store({});
  store.SetInt("i", 7);
  store.SetFloat("f", 2.75f);
  store.SetString("s", "12");
  EXPECT_EQ(store.GetFloat("i", -1.0f), 7.0f) << "int read as float converts";
  EXPECT_EQ(store.GetInt("f", -1), -1) << "float read as int gives the default";
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("missing", 5), 5);
  EXPECT_EQ(store.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
  testsupport::TempDir dir;
  SettingsStore store(dir.path());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_TRUE(store.DeleteKey("a"));
  EXPECT_FALSE(store.HasKey("a"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store.DeleteKey("never there"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("b"));
  store.SetInt("c", 3);
  store.Save();
  SettingsStore reopened(dir.path());
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_EQ(reopened.GetInt("c"), 3);
}

// A value set right before the process is killed is there afterwards.
TEST(SettingsStore, SetSurvivesSigkillRightAfter) {
  testsupport::TempDir dir;
  // The body runs in the forked child. It calls ready only after both sets have returned, then
  // waits with the store still open, so the kill leaves no chance for a destructor to write
  // anything late.
  storagetest::Child child([&](const std::function<void()>& ready) {
    SettingsStore store(dir.path());
    store.SetInt("user_data_store_once", 1);
    store.SetString("UniqueUserId", "written-before-kill");
    ready();
    for (;;) pause();
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitReady());
  ASSERT_TRUE(child.Kill());
  SettingsStore store(dir.path());
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("user_data_store_once"), 1);
  EXPECT_EQ(store.GetString("UniqueUserId"), "written-before-kill");
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndReplaced) {
  testsupport::TempDir dir;
  std::ofstream(dir.path() / "settings.db") << std::string(4096, 'Z');
  SettingsStore store(dir.path());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.FellBackToMemory());
  int copies = 0;
  // rfind with position 0 matches only at the start of the name, so this counts the moved copies
  // and not settings.db itself.
  for (const auto& e : fs::directory_iterator(dir.path()))
    copies += e.path().filename().string().rfind("settings.db.damaged-", 0) == 0;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(fs::status(dir.path() / "settings.db").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(store.HasKey("anything"));
  EXPECT_TRUE(store.SetInt("fresh", 1));
  SettingsStore reopened(dir.path());
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

TEST(SettingsStore, UnwritableFolderFallsBackToMemory) {
  testsupport::TempDir dir;
  // A plain file where the folder should be stops the store even for root, whom permission bits
  // would not.
  std::ofstream(dir.path() / "not-a-folder") << "x";
  SettingsStore store(dir.path() / "not-a-folder");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.FellBackToMemory());
  // In memory a set still returns true, so that result alone does not prove that a value was
  // saved.
  EXPECT_TRUE(store.SetInt("k", 4));
  EXPECT_EQ(store.GetInt("k"), 4);
}

TEST(SettingsStore, CurrentFollowsOpen) {
  testsupport::TempDir a;
  testsupport::TempDir b;
  ASSERT_TRUE(SettingsStore::Open(a.path()));
  SettingsStore::Current().SetInt("where", 1);
  ASSERT_TRUE(SettingsStore::Open(b.path()));
  EXPECT_FALSE(SettingsStore::Current().HasKey("where"));
  ASSERT_TRUE(SettingsStore::Open(a.path()));
  EXPECT_EQ(SettingsStore::Current().GetInt("where"), 1);
  // Open reports false here, yet Current has moved from a's store to one without a file.
  EXPECT_FALSE(SettingsStore::Open({}));
  EXPECT_FALSE(SettingsStore::Current().IsPersistent());
}

}  // namespace
