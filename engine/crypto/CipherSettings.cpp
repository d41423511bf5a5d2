/*
 * Resolves the key texts and IV for the game's ciphers, and stores them. Load reads the config
 * file once, then settles each value on its own, so one bad entry does not discard the others. It
 * only returns the result; Current() changes when SetCurrent is called. WriteConfig produces the
 * same JSON fields that Load reads, through a temporary file renamed into place.
 */
#include "engine/crypto/CipherSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/crypto/Random.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {
// Must stay Cipher::kKeySize bytes long: ResolveKey returns it without a length check, and the
// Cipher constructor rejects any other size.
constexpr const char* kShippedKey = "c7d1e09a34f5c81d8a0b17d4c39f6a53";
constexpr Cipher::Iv kShippedIv = {0x4b, 0x1e, 0x93, 0x27, 0xd0, 0x6a, 0x58, 0xf1,
                                   0x0c, 0xb7, 0x3e, 0x85, 0x62, 0xa9, 0x14, 0xdd};
constexpr std::uintmax_t kMaxConfigBytes = 64 * 1024;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether only the user (or root) can change what `st` describes.
bool OnlyUserCanWrite(const struct stat& st) {
  // The owner must be this process's effective user or root, with no write bit for group or
  // others: mode 0644 passes, 0664 does not.
  return (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<nlohmann::json> ReadConfig(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing file is the normal case, so it gives nullopt without a warning.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  struct stat file {};
  struct stat folder {};
  // The folder is checked as well, because write access to it is enough to replace the file.
  if (::stat(path.c_str(), &file) != 0 || ::stat(path.parent_path().c_str(), &folder) != 0 ||
      !OnlyUserCanWrite(file) || !OnlyUserCanWrite(folder)) {
    Log::Warning("Cipher config " + path.string() + " can be changed by other users; ignored");
    return std::nullopt;
  }
  // The size is checked before reading, so an oversized file is not loaded into memory.
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxConfigBytes) {
    Log::Warning("Cipher config " + path.string() + " is unreadable or too large; ignored");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto json = ParseJson(text.str());
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("Cipher config " + path.string() + " is not a JSON object; ignored");
    return std::nullopt;
  }
  return json;
}

// An absent field and one that is not a string look the same to the caller: no value and no
// warning.
std::optional<std::string> ConfigText(const std::optional<nlohmann::json>& config, const char* field) {
  if (!config) return std::nullopt;
  auto it = config->find(field);
  if (it == config->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> EnvText(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the search moves on without a warning.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Picks the key from the environment, then the config file, then the shipped value.
std::string ResolveKey(const char* env, const std::optional<nlohmann::json>& config, const char* field,
                       const std::string& configName) {
  // A value of the wrong length does not end the search: after the warning, the next source gets
  // its turn.
  if (auto v = EnvText(env)) {
    if (v->size() == Cipher::kKeySize) return *v;
    Log::Warning(std::string("Cipher setting ") + env + " must be " + std::to_string(Cipher::kKeySize) +
                 " bytes; ignored");
  }
  if (auto v = ConfigText(config, field)) {
    if (v->size() == Cipher::kKeySize) return *v;
    Log::Warning(std::string("Cipher setting '") + field + "' in " + configName + " must be " +
                 std::to_string(Cipher::kKeySize) + " bytes; ignored");
  }
  return kShippedKey;
}

Cipher::Iv ResolveIv(const std::optional<nlohmann::json>& config, const std::string& configName) {
  Cipher::Iv iv{};
  if (auto v = EnvText(CipherSettings::kIvEnv)) {
    // ParseIvHex writes iv only on success, so a failed attempt leaves nothing behind for the next
    // source.
    if (ParseIvHex(*v, iv)) return iv;
    Log::Warning(std::string("Cipher setting ") + CipherSettings::kIvEnv + " must be 32 hex digits; ignored");
  }
  if (auto v = ConfigText(config, "iv")) {
    if (ParseIvHex(*v, iv)) return iv;
    Log::Warning("Cipher setting 'iv' in " + configName + " must be 32 hex digits; ignored");
  }
  return kShippedIv;
}

CipherSettings& CurrentStorage() {
  // Built on first use, which avoids depending on the initialisation order of globals in other
  // source files.
  static CipherSettings settings = CipherSettings::Shipped();
  return settings;
}
}  // namespace

bool ParseIvHex(std::string_view hex, Cipher::Iv& out) {
  if (hex.size() != 2 * Cipher::kIvSize) return false;
  // Filled locally and copied out only when all digits are valid, so `out` keeps its old value on
  // failure.
  Cipher::Iv iv{};
  for (size_t i = 0; i < Cipher::kIvSize; ++i) {
    int hi = HexValue(hex[2 * i]);
    int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make a byte, high half first: "a7" gives 10 * 16 + 7 = 167.
    iv[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = iv;
  return true;
}

std::string IvToHex(const Cipher::Iv& iv) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (auto b : iv) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0f]);
  }
  return out;
}

CipherSettings CipherSettings::Shipped() {
  CipherSettings s;
  s.fileKey = kShippedKey;
  s.tournamentKey = kShippedKey;
  s.iv = kShippedIv;
  return s;
}

std::filesystem::path CipherSettings::ConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over in favour of the home folder, as the XDG convention
  // asks.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return (std::filesystem::path(xdg) / kConfigFolderName / kConfigFileName).lexically_normal();
  auto home = DataFolder::Home();
  if (home.empty()) return {};
  return (home / ".config" / kConfigFolderName / kConfigFileName).lexically_normal();
}

CipherSettings CipherSettings::Load() {
  auto configPath = ConfigPath();
  // Without a config path the file step is skipped, and each value comes from the environment or
  // the shipped set.
  auto config = configPath.empty() ? std::nullopt : ReadConfig(configPath);
  auto name = configPath.string();
  CipherSettings s;
  s.fileKey = ResolveKey(kKeyEnv, config, "key", name);
  s.tournamentKey = ResolveKey(kTournamentKeyEnv, config, "tournamentKey", name);
  s.iv = ResolveIv(config, name);
  return s;
}

// The target's folder must already exist, since nothing here creates it. A failure before the
// rename leaves an existing config as it was.
bool CipherSettings::WriteConfig(const std::filesystem::path& path) const {
  nlohmann::json json = {{"key", fileKey}, {"tournamentKey", tournamentKey}, {"iv", IvToHex(iv)}};
  std::string text = json.dump(2) + "\n";
  auto bytes = RandomBytes(6);
  std::string suffix;
  // One decimal digit per random byte, so that two writers are unlikely to choose the same
  // temporary name.
  for (auto b : bytes) suffix += std::to_string(b % 10);
  // The temporary file sits beside the target because rename replaces a file in one step only
  // within a filesystem.
  auto tmp = path.parent_path() / ("." + path.filename().string() + ".tmp" + suffix);
  // O_EXCL fails if the name already exists, so no other file is overwritten. The 0600 mode
  // applies from creation and stays with the file through the rename.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Log::Error("Cannot write cipher config " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal that interrupts the write before any byte is taken is not an error; the same range
    // is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // write may take only part of the text, so the next pass continues from here.
    done += static_cast<size_t>(n);
  }
  // Saved now because close and unlink below may change errno before it is logged.
  int err = ok ? 0 : errno;
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // The descriptor is closed in either case, but an earlier error keeps precedence in the log.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::Error("Cannot write cipher config " + path.string() + ": " + std::strerror(err));
    return false;
  }
  // A bare file name has an empty parent path, which open would reject, so "." stands for the
  // current folder.
  auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  // Syncing the folder makes the rename itself durable. This is best effort: the new file is
  // already in place, so a failure here does not change the result.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

const CipherSettings& CipherSettings::Current() { return CurrentStorage(); }

// Assigns into the one static object, so references from Current() see the new values, while
// Cipher objects already built keep their own copy of the key.
void CipherSettings::SetCurrent(const CipherSettings& settings) { CurrentStorage() = settings; }

}  // namespace engine
