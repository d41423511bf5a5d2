/*
 * Runs the file helpers against real folders: atomic replacement, setting damaged files aside,
 * clearing leftovers, reading whole or in chunks, and classifying errors. Each test has its own
 * TempDir, so nothing carries over between them. WriteRaw lays down starting files without using
 * the code under test. The last test kills a child process that keeps rewriting a file and checks
 * that a whole version remains.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/Files.h"
#include "support/TempDir.h"

namespace {
using engine::FileError;
using engine::FileErrorKind;
using engine::Files;
namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text can be read back as soon as
// this returns.
void WriteRaw(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(Files, WriteAtomicCreatesAndReplaces) {
  testsupport::TempDir dir;
  auto file = dir.path() / "ServerData";
  ASSERT_TRUE(Files::WriteAtomic(file, "first version"));
  ASSERT_TRUE(Files::WriteAtomic(file, "second"));
  EXPECT_EQ(Files::ReadAll(file), "second");
  EXPECT_EQ(Files::Size(file), 6u);
  // Empty content is a valid file: it reads back as "", not as the nullopt that marks an error.
  ASSERT_TRUE(Files::WriteAtomic(file, ""));
  EXPECT_EQ(Files::ReadAll(file), "");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing but the target is left in the folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// Five rounds make "copy 0" to "copy 4"; the older two must be gone, leaving 2, 3 and 4.
TEST(Files, MoveAsideKeepsTheLastThreeCopies) {
  testsupport::TempDir dir;
  // The file sits in a subfolder while its copies go to the root, so the listing below meets `sub`
  // too and has to skip it as a directory.
  auto file = dir.path() / "sub" / "ServerData";
  fs::create_directories(file.parent_path());
  std::vector<fs::path> copies;
  for (int i = 0; i < 5; ++i) {
    WriteRaw(file, "copy " + std::to_string(i));
    auto copy = Files::MoveAside(file, dir.path());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(fs::exists(file));
    copies.push_back(*copy);
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_regular_file()) left.push_back(*Files::ReadAll(e.path()));
  // Directory iteration has no fixed order, so the texts are sorted before comparing.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"copy 2", "copy 3", "copy 4"}));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(copies[4].filename().string().rfind("ServerData.damaged-", 0), 0u);
  EXPECT_FALSE(Files::MoveAside(dir.path() / "missing", dir.path()));
}

// Exactly two of the five files count as stale: `dead`, whose process does not exist, and
// `oldLive`, whose process runs but whose file is two hours old.
TEST(Files, StaleTemporaryFilesAreRemoved) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "ServerData" / "deeper");
  const std::string self = std::to_string(getpid());
  // The first number after "tmp-" is a process id; this one is far above any that Linux hands out,
  // so no such process can be running.
  const auto dead = dir.path() / "ServerData" / ".ServerData.tmp-999999999-3-42";
  const auto mine = dir.path() / "ServerData" / (".ServerData.tmp-" + self + "-0-1");
  const auto oldLive = dir.path() / (".x.tmp-" + std::to_string(getppid()) + "-0-1");
  // Two folder levels below the root, which is beyond the search, so it stays although its process
  // id is dead too.
  const auto tooDeep = dir.path() / "ServerData" / "deeper" / ".ServerData.tmp-999999999-0-1";
  const auto notTemporary = dir.path() / "ServerData" / "ServerData";
  for (const auto& p : {dead, mine, oldLive, tooDeep, notTemporary}) WriteRaw(p, "x");
  fs::last_write_time(oldLive, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(Files::RemoveStaleTemporaryFiles(dir.path()), 2);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(oldLive));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(tooDeep));
  EXPECT_TRUE(fs::exists(notTemporary));
}

TEST(Files, WriteAtomicReportsAMissingFolder) {
  testsupport::TempDir dir;
  FileError error;
  EXPECT_FALSE(Files::WriteAtomic(dir.path() / "missing" / "file", "x", &error));
  EXPECT_EQ(error.kind, FileErrorKind::NotFound);
  EXPECT_NE(error.message.find("missing"), std::string::npos);
}

TEST(Files, ReadErrorsAreClassified) {
  testsupport::TempDir dir;
  FileError error;
  EXPECT_EQ(Files::ReadAll(dir.path() / "absent", &error), std::nullopt);
  EXPECT_EQ(error.kind, FileErrorKind::NotFound);
  EXPECT_FALSE(Files::Exists(dir.path() / "absent"));
  EXPECT_EQ(Files::Size(dir.path() / "absent"), std::nullopt);

  // Cleared so that the next kind can come only from the next call.
  error = {};
  // A folder exists but cannot be read as a file, so the kind is Io rather than NotFound.
  EXPECT_EQ(Files::ReadAll(dir.path(), &error), std::nullopt);
  EXPECT_EQ(error.kind, FileErrorKind::Io);
  EXPECT_EQ(Files::Size(dir.path()), std::nullopt);

  // Root may read a file whatever its mode, so the Access case can be provoked only as another
  // user.
  if (geteuid() != 0) {
    auto secret = dir.path() / "secret";
    WriteRaw(secret, "x");
    chmod(secret.c_str(), 0);
    error = {};
    EXPECT_EQ(Files::ReadAll(secret, &error), std::nullopt);
    EXPECT_EQ(error.kind, FileErrorKind::Access);
  }
}

TEST(Files, ReadChunksGivesTheWholeFileInPieces) {
  testsupport::TempDir dir;
  auto file = dir.path() / "big";
  std::string content;
  for (int i = 0; i < 10000; ++i) content += std::to_string(i) + ",";
  WriteRaw(file, content);
  // The content is 48890 bytes. Chunks of 1000 give 49 pieces, the last of 890; chunks of 7 give
  // 6985, the last of 2. A chunk of exactly the file's size must give one piece, with no empty one
  // after it.
  for (size_t chunk : {size_t{1000}, content.size(), content.size() + 1, size_t{7}}) {
    std::string joined;
    std::vector<size_t> sizes;
    ASSERT_TRUE(Files::ReadChunks(file, chunk, [&](std::string_view piece) {
      joined += piece;
      sizes.push_back(piece.size());
      return true;
    }));
    EXPECT_EQ(joined, content) << chunk;
    for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], chunk);
    EXPECT_EQ(sizes.size(), (content.size() + chunk - 1) / chunk);
  }
  int calls = 0;
  // The third call returns false, since 3 < 3 does not hold; reading stops there and the early
  // stop is reported as false.
  EXPECT_FALSE(Files::ReadChunks(file, 100, [&](std::string_view) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
  FileError error;
  EXPECT_FALSE(Files::ReadChunks(
      dir.path() / "absent", 10, [](std::string_view) { return true; }, &error));
  EXPECT_EQ(error.kind, FileErrorKind::NotFound);
}

TEST(Files, CreateFolderMakesParents) {
  testsupport::TempDir dir;
  auto nested = dir.path() / "a" / "b" / "c";
  EXPECT_TRUE(Files::CreateFolder(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  // A folder that already exists counts as success, unlike the regular file below.
  EXPECT_TRUE(Files::CreateFolder(nested));
  WriteRaw(dir.path() / "file", "x");
  FileError error;
  EXPECT_FALSE(Files::CreateFolder(dir.path() / "file", &error));
  EXPECT_NE(error.kind, FileErrorKind::None);
}

// A writer killed at any moment leaves the file holding one whole version.
TEST(Files, KilledWriterNeverLeavesAPartialFile) {
  testsupport::TempDir dir;
  auto file = dir.path() / "ServerData";
  // The two versions differ in both letter and length, so a cut-off or mixed file matches neither.
  const std::string a(256 * 1024, 'a');
  const std::string b(384 * 1024, 'b');
  ASSERT_TRUE(Files::WriteAtomic(file, a));
  for (int round = 0; round < 6; ++round) {
    storagetest::Child child([&](const std::function<void()>& ready) {
      // The child never stops by itself. It reports ready after its third write (n is 0, 1, 2), so
      // the parent starts reading while rewriting is under way.
      for (int n = 0;; ++n) {
        Files::WriteAtomic(file, n % 2 ? a : b);
        if (n == 2) ready();
      }
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitReady());
    // The number of reads grows from 0 to 50 over the rounds, so the kill lands at different
    // moments of the child's writing.
    for (int i = 0; i < 10 * round; ++i) {
      auto text = Files::ReadAll(file);
      ASSERT_TRUE(text) << "missing while being rewritten";
      ASSERT_TRUE(*text == a || *text == b) << "partial file of " << text->size() << " bytes";
    }
    EXPECT_TRUE(child.Kill());
    auto text = Files::ReadAll(file);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == a || *text == b) << "partial file of " << text->size() << " bytes";
  }
}

}  // namespace
