/*
 * Tests where the cipher keys and the IV come from: each value is taken from its environment
 * variable, then from the JSON config file, then from the shipped settings. The fixture points the
 * configuration folder at a temporary directory and starts without the three variables, so
 * settings of the machine do not reach the tests. Tests then write a config or set a variable,
 * call Load and compare the result, in some cases together with the captured log lines. The last
 * two tests need no fixture and cover the process-wide current settings and the parsing of an IV.
 */
#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/CipherSettings.h"
#include "support/TempDir.h"

namespace {
using engine::CipherSettings;

// All three keys are 32 characters long, the length a key must have, and they differ so that a
// result shows which source it came from.
constexpr const char* kEnvKey = "0123456789abcdef0123456789ABCDEF";
constexpr const char* kFileKey = "filekeyfilekeyfilekeyfilekeyfile";
constexpr const char* kFileTournamentKey = "tourneytourneytourneytourneytour";

using testsupport::ScopedEnv;

// Collects log messages while it is in scope. The sink holds a pointer to this object, so the
// object must stay where it was built and the destructor must remove the sink. lines is declared
// before id because the sink may only be added once the list exists.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() : id(engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); })) {}
  ~LogCapture() { engine::Log::RemoveSink(id); }
};

// Members are built in the order of declaration, and that order matters: root must exist before
// config and folder take its path.
class CipherSettingsTest : public ::testing::Test {
 protected:
  testsupport::TempDir root;
  ScopedEnv config{"XDG_CONFIG_HOME", root.str().c_str()};
  std::filesystem::path folder = root.path() / "fennick";
  ScopedEnv key{CipherSettings::kKeyEnv, nullptr};
  ScopedEnv tournament{CipherSettings::kTournamentKeyEnv, nullptr};
  ScopedEnv iv{CipherSettings::kIvEnv, nullptr};

  // Sets the modes explicitly, whatever the umask, since Load ignores a config that others can
  // write to. The temporary stream closes at the end of its statement, so the text is on disk
  // before the file's mode changes.
  void WriteConfig(const std::string& text) {
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    std::ofstream(folder / CipherSettings::kConfigFileName) << text;
    ::chmod((folder / CipherSettings::kConfigFileName).c_str(), 0600);
  }
};

TEST_F(CipherSettingsTest, ConfigFileLiesInTheUsersConfigurationFolder) {
  EXPECT_EQ(CipherSettings::ConfigPath(), root.path() / "fennick" / "fennick-cipher.json");
  // A relative XDG_CONFIG_HOME is not used, and the path falls back to .config under HOME.
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");
  ScopedEnv home("HOME", root.str().c_str());
  EXPECT_EQ(CipherSettings::ConfigPath(), root.path() / ".config" / "fennick" / "fennick-cipher.json");
}

TEST_F(CipherSettingsTest, ConfigOthersCanChangeIsIgnored) {
  WriteConfig(std::string("{\"key\":\"") + kFileKey + "\"}");
  // Shows that the file is accepted with its private modes, so the refusals below come from the
  // changed mode alone.
  ASSERT_EQ(CipherSettings::Load().fileKey, kFileKey);
  // Mode 0620 lets the group write and 0602 lets everyone else. The last case leaves the file
  // private but opens the folder, where others could then replace the file.
  for (auto [path, mode] : {std::pair{folder / CipherSettings::kConfigFileName, 0620},
                            std::pair{folder / CipherSettings::kConfigFileName, 0602}, std::pair{folder, 0777}}) {
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    LogCapture log;
    EXPECT_EQ(CipherSettings::Load().fileKey, CipherSettings::Shipped().fileKey) << path << " " << mode;
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("can be changed by other users"), std::string::npos);
    // Restores the modes of both file and folder, so that the next case has only its own fault.
    WriteConfig(std::string("{\"key\":\"") + kFileKey + "\"}");
  }
}

TEST_F(CipherSettingsTest, ShippedValuesWithoutEnvironmentOrFile) {
  auto s = CipherSettings::Load();
  auto shipped = CipherSettings::Shipped();
  EXPECT_EQ(s.fileKey, shipped.fileKey);
  EXPECT_EQ(s.tournamentKey, shipped.tournamentKey);
  EXPECT_EQ(s.iv, shipped.iv);
}

TEST_F(CipherSettingsTest, EachValueComesFromTheFirstSourceThatHasIt) {
  WriteConfig(std::string("{\"key\":\"") + kFileKey + "\",\"tournamentKey\":\"" + kFileTournamentKey +
              "\",\"iv\":\"00112233445566778899AABBCCDDEEFF\"}");
  // Only the file key is in the environment. The tournament key and the IV still come from the
  // file, so one variable does not switch off the whole config.
  ScopedEnv envKey(CipherSettings::kKeyEnv, kEnvKey);
  auto s = CipherSettings::Load();
  EXPECT_EQ(s.fileKey, kEnvKey);
  EXPECT_EQ(s.tournamentKey, kFileTournamentKey);
  // The IV was written in upper case and is compared in lower case, the form IvToHex gives.
  EXPECT_EQ(engine::IvToHex(s.iv), "00112233445566778899aabbccddeeff");

  ScopedEnv envIv(CipherSettings::kIvEnv, "ffeeddccbbaa99887766554433221100");
  EXPECT_EQ(engine::IvToHex(CipherSettings::Load().iv), "ffeeddccbbaa99887766554433221100");
}

TEST_F(CipherSettingsTest, InvalidValuesFallThroughWithoutBeingLogged) {
  const std::string badKey = "short-secret-key";
  // Has the right length of 32 but ends in two characters that are not hex digits.
  const std::string badIv = "00112233445566778899aabbccddeeZZ";
  WriteConfig("{\"key\":\"" + badKey + "\",\"iv\":\"" + badIv + "\"}");
  ScopedEnv envKey(CipherSettings::kKeyEnv, "also-too-short");
  LogCapture log;
  auto s = CipherSettings::Load();
  EXPECT_EQ(s.fileKey, CipherSettings::Shipped().fileKey);
  EXPECT_EQ(s.iv, CipherSettings::Shipped().iv);
  // Three values are rejected here: the key in the environment, and the key and the IV in the
  // file.
  EXPECT_GE(log.lines.size(), 3u);
  for (const auto& line : log.lines) {
    // The key finally in use is searched for as well, so a message may not reveal that one either.
    for (const std::string& secret : {badKey, badIv, std::string("also-too-short"), s.fileKey}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(CipherSettingsTest, BrokenConfigFileIsIgnored) {
  WriteConfig("{not json");
  auto s = CipherSettings::Load();
  EXPECT_EQ(s.fileKey, CipherSettings::Shipped().fileKey);
}

TEST_F(CipherSettingsTest, WrittenConfigIsPrivateAndLoadsBack) {
  CipherSettings s;
  s.fileKey = kFileKey;
  s.tournamentKey = kFileTournamentKey;
  ASSERT_TRUE(engine::ParseIvHex("0f0e0d0c0b0a09080706050403020100", s.iv));
  auto path = CipherSettings::ConfigPath();
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  ASSERT_TRUE(s.WriteConfig(path));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must be read and write for
  // the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto loaded = CipherSettings::Load();
  EXPECT_EQ(loaded.fileKey, s.fileKey);
  EXPECT_EQ(loaded.tournamentKey, s.tournamentKey);
  EXPECT_EQ(loaded.iv, s.iv);
  // Encrypting with the loaded settings and decrypting with the originals shows that the keys work
  // alike, beyond comparing equal as text.
  auto text = loaded.FileCipher().Encrypt("payload");
  EXPECT_EQ(s.FileCipher().Decrypt(text), "payload");
  EXPECT_EQ(CipherSettings::Shipped().FileCipher().Decrypt(text), std::nullopt);
}

TEST(CipherSettingsCurrent, DefaultsToShippedAndCanBeReplaced) {
  auto shipped = CipherSettings::Shipped();
  EXPECT_EQ(CipherSettings::Current().fileKey, shipped.fileKey);
  CipherSettings other = shipped;
  other.tournamentKey = kFileTournamentKey;
  CipherSettings::SetCurrent(other);
  EXPECT_EQ(CipherSettings::Current().tournamentKey, kFileTournamentKey);
  // Current is shared by the whole process, so the shipped settings are put back for later tests.
  CipherSettings::SetCurrent(shipped);
}

TEST(IvHex, ParsesOnlyThirtyTwoHexDigits) {
  engine::Cipher::Iv iv{};
  EXPECT_TRUE(engine::ParseIvHex("000102030405060708090A0b0c0d0e0f", iv));
  // Digits 20 and 21 of the text, "0A", make byte 10. Upper and lower case may be mixed.
  EXPECT_EQ(iv[10], 0x0a);
  EXPECT_EQ(iv[15], 0x0f);
  // Besides texts that are too short, this has one of 34 digits and one of the right length that
  // starts with a letter outside the hex range.
  for (const char* bad : {"", "0001", "000102030405060708090a0b0c0d0e0f00", "g00102030405060708090a0b0c0d0e0f"}) {
    EXPECT_FALSE(engine::ParseIvHex(bad, iv)) << bad;
  }
}

}  // namespace
