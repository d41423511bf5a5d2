// Encrypted data files: layout, round trips, reads of missing, oversized and damaged files, and
// saves that survive the writer being killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "PlayerDataWorld.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CipherSettings.h"
#include "engine/storage/DataFolder.h"
#include "src/playerdata/EncryptionData.h"
#include "src/playerdata/FileHandler.h"
#include "src/playerdata/ServerDataJson.h"

using namespace playerdata_test;
using Tobrel::Demo::FileHandler;
namespace fs = std::filesystem;

namespace {
// Puts bytes on disk as they are, without encryption. The stream is a temporary that closes at the
// end of its statement, so the text is complete before the test reads it.
void WriteRaw(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

// 15 bytes fall one short of a 16-byte block and 16 fill it exactly, the two lengths where padding
// mistakes show. The accented text and the emoji check that bytes are counted, not characters.
TEST(EncryptionData, RoundTripsAnyTextAsWholeBlocksOfBase64) {
  for (const std::string& text : {std::string("a"), std::string(15, 'x'), std::string(16, 'y'), std::string("{\"k\":\"é€😀\"}"),
                                 std::string(100000, 'z')}) {
    auto cipher = EncryptionData::Encrypt(text);
    ASSERT_TRUE(cipher);
    auto bytes = engine::Base64Decode(*cipher);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size() % 16, 0u);
    EXPECT_EQ(EncryptionData::Decrypt(*cipher), text);
  }
}

TEST(EncryptionData, RefusesEmptyAndDamagedInputWithoutThrowing) {
  std::string error;
  EXPECT_FALSE(EncryptionData::Encrypt("", &error));
  EXPECT_NE(error.find("plainText"), std::string::npos);
  EXPECT_FALSE(EncryptionData::Decrypt("", &error));
  EXPECT_NE(error.find("cipherText"), std::string::npos);
  // Each text fails at a later stage: the first is not Base64, the second gives 3 bytes and so no
  // whole block, and the third gives a full 16-byte block that only the deciphering step can
  // refuse.
  for (const char* bad : {"not base64!", "QUJD", "AAAAAAAAAAAAAAAAAAAAAA=="}) EXPECT_FALSE(EncryptionData::Decrypt(bad)) << bad;
  // Another key cannot read the text.
  engine::Cipher other("0123456789abcdef0123456789abcdef", engine::CipherSettings::Shipped().iv);
  EXPECT_FALSE(EncryptionData::Decrypt(other.Encrypt("{\"a\":1}")));
}

TEST(FileHandler, SavesUnderFolderAndNameAndReadsBack) {
  World world;
  ASSERT_TRUE(FileHandler::SaveToJSON("{\"a\":1}", "ServerData"));
  // The one name passed in serves as both the folder and the file inside it.
  const fs::path file = fs::path(world.dataDir()) / "ServerData" / "ServerData";
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(raw.find('\n'), std::string::npos);
  EXPECT_EQ(EncryptionData::Decrypt(raw), "{\"a\":1}");
  EXPECT_EQ(FileHandler::ReadFile("ServerData"), "{\"a\":1}");
  EXPECT_TRUE(FileHandler::FileExits("ServerData"));
}

TEST(FileHandler, MissingFileReadsEmptyAndCreatesItsFolder) {
  World world;
  // These checks come before ReadFile because reading creates the folder, while asking whether the
  // file exists must not.
  EXPECT_FALSE(FileHandler::FileExits("Nothing"));
  EXPECT_FALSE(fs::exists(fs::path(world.dataDir()) / "Nothing"));
  auto text = FileHandler::ReadFile("Nothing");
  // A missing file is a success with empty text. An empty optional is kept for files that exist
  // but cannot be decrypted.
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
  EXPECT_TRUE(fs::is_directory(fs::path(world.dataDir()) / "Nothing"));
  EXPECT_TRUE(world.HasLog("File not found: "));
}

TEST(FileHandler, DamagedFilesAreReportedNotThrown) {
  World world;
  const fs::path dir = fs::path(world.dataDir());
  struct Case {
    const char* content;
    bool readsEmpty;
  };
  // A zero-length file counts as "nothing saved yet" and reads like a missing one. The other two
  // hold content that cannot be used, so they give no text and a message.
  for (const Case c : {Case{"", true}, Case{"%%% not base64 %%%", false}, Case{"QUJDRA==", false}}) {
    WriteRaw(dir / "ServerData" / "ServerData", c.content);
    std::string error;
    auto text = FileHandler::ReadFile("ServerData", &error);
    if (c.readsEmpty) {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, "");
    } else {
      EXPECT_FALSE(text) << c.content;
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(FileHandler, OversizedFilesAreReadInChunksWithTheSameResult) {
  World world;
  const fs::path dir = fs::path(world.dataDir()) / "Big";
  // The limit itself is still read in one go; one byte more switches to chunks and logs the fact.
  for (std::uintmax_t size : {FileHandler::kMaxReadAtOnce, FileHandler::kMaxReadAtOnce + 1}) {
    std::string content(static_cast<std::size_t>(size), 'b');
    // Different first and last bytes make a shifted start or a lost last chunk visible in an
    // otherwise uniform text.
    content[0] = 'A';
    content.back() = 'Z';
    WriteRaw(dir / "Big", content);
    world.ClearLogs();
    EXPECT_EQ(FileHandler::ReadRaw(dir / "Big"), content) << size;
    EXPECT_EQ(world.HasLog("File is too large to read at once: "), size > FileHandler::kMaxReadAtOnce) << size;
  }
}

TEST(FileHandler, UnreadableFileGivesEmptyText) {
  // Root ignores permission bits, so the file would open and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  World world;
  const fs::path file = fs::path(world.dataDir()) / "Locked" / "Locked";
  WriteRaw(file, "QUJD");
  fs::permissions(file, fs::perms::none);
  // ReadRaw reports a failed read as empty text, so the log line is what tells it apart from an
  // empty file.
  EXPECT_EQ(FileHandler::ReadRaw(file), "");
  EXPECT_TRUE(world.HasLog("while reading file: "));
  fs::permissions(file, fs::perms::owner_all);
}

// A writer killed at random moments while it saves in a loop never leaves a file that fails to
// decrypt: every kill finds the previous or the new record.
TEST(FileHandler, KilledWriterNeverLeavesADamagedSave) {
  World world;
  ServerData record;
  record.AddDefault();
  // A first save has to exist before any child runs. A child killed before finishing its first
  // write would otherwise leave no file, which reads as empty text and fails the check below.
  ASSERT_TRUE(FileHandler::SaveToJSON(RecordJson::Write(record), "ServerData"));
  // The fixed seed repeats the same pauses of 0 to 3000 microseconds on each run; where they hit
  // the child still depends on scheduling.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pause(0, 3000);
  for (int round = 0; round < 200; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The parent never writes in the background, so the child starts a writer thread of its own.
      ServerData r = record;
      // The loop has no exit on purpose: the child must never return into the test runner. SIGKILL
      // cannot be caught, so no cleanup gets the chance to finish a write.
      for (int i = 0;; ++i) {
        r.CurrentData.CurrentLevelIndex = round * 100000 + i;
        // Vary the size so a torn write would show.
        r.UserProfileData.UserName = std::string(static_cast<std::size_t>(i % 5000), 'n');
        if (i % 2) {
          // The save path of the game: the writer thread serialises, enciphers and writes.
          auto copy = std::make_shared<const ServerData>(r);
          FileHandler::SaveInBackground([copy] { return RecordJson::Write(*copy); }, "ServerData");
        } else {
          FileHandler::SaveToJSON(RecordJson::Write(r), "ServerData");
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(child, SIGKILL);
    // Waiting for the child ensures it is really gone before the file is read, and leaves no
    // zombie process behind after each of the 200 rounds.
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string error;
    auto text = FileHandler::ReadFile("ServerData", &error);
    // Three separate conditions: the file decrypts, it is not empty (a vanished file would also
    // read without error), and its text parses as a record.
    ASSERT_TRUE(text) << "round " << round << ": " << error;
    ASSERT_FALSE(text->empty()) << "round " << round;
    ASSERT_TRUE(RecordJson::ReadServerData(*text)) << "round " << round;
  }
}
