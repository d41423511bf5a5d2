/*
 * Answers questions about the device from one process-wide State guarded by a mutex. The identity
 * is resolved on first request: the cached id, then the identity file, then one adopted from
 * beside the data folder, then a new GUID; the result is cached. SetIdentityFile clears that
 * cache, so the next request starts over. Version and model return an override when one is set and
 * a default otherwise.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <mutex>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
// An empty identityFile means the default path and an empty cachedId means not resolved yet. The
// optionals tell "no override" from an override that is an empty string.
struct State {
  std::mutex mutex;
  std::filesystem::path identityFile;
  std::string cachedId;
  std::optional<std::string> appVersion;
  std::optional<std::string> deviceModel;
  int width = 1080;
  int height = 1920;
  bool keepAwake = false;
};
State& state() {
  // Built on first use, so static initializers elsewhere may call DeviceInfo in any order.
  static State s;
  return s;
}

std::string NewDeviceGuid() {
  std::random_device rd;
  unsigned char b[16];
  for (auto& x : b) x = static_cast<unsigned char>(rd() & 0xff);
  // Sets the version 4 and variant bits of a random GUID: a byte 0xab becomes 0x4b here, and 0xff
  // becomes 0xbf on the next line.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits, 36 characters with
    // dashes at 8, 13, 18 and 23, as LooksLikeGuid expects.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 0xf];
  }
  return out;
}

bool LooksLikeGuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::filesystem::path DefaultIdentityFile() { return DataFolder::Path() / DeviceInfo::kIdentityFileName; }

// Older builds kept the identity beside the data folder.
std::filesystem::path LegacyIdentityFile() { return DataFolder::Path().parent_path() / DeviceInfo::kIdentityFileName; }

// Sets `damaged` only when the file was read but holds no GUID; otherwise the flag is left as it
// was, so the caller must start it at false. Trailing whitespace, such as the newline written
// after the id, is dropped first.
std::optional<std::string> ReadIdentity(const std::filesystem::path& path, bool* damaged = nullptr) {
  auto text = Files::ReadAll(path);
  if (!text) return std::nullopt;
  std::string id(*text);
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  if (LooksLikeGuid(id)) return id;
  if (damaged) *damaged = true;
  return std::nullopt;
}

// Moves an identity kept beside the data folder into it, once: the first data folder to start
// adopts it, later ones make their own. Nothing when there is none to adopt.
std::optional<std::string> AdoptLegacyIdentity(const std::filesystem::path& path) {
  const auto legacy = LegacyIdentityFile();
  // The paths coincide when, for instance, the data folder is the root; going on would then remove
  // the file just written.
  if (legacy == path) return std::nullopt;
  auto id = ReadIdentity(legacy);
  if (!id) return std::nullopt;
  FileError error;
  // Write before remove: if the write fails, the old file is still there for a later start.
  if (!Files::WriteAtomic(path, *id + "\n", &error)) {
    Log::Warning("Device identity could not be moved into the data folder: " + error.message);
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::remove(legacy, ec);
  Log::Info("Device identity moved into the data folder: " + path.string());
  return id;
}
}  // namespace

std::string DeviceInfo::UniqueDeviceIdentifier() {
  auto& s = state();
  // Held through the whole lookup, so two callers cannot each make an id. Nothing called below may
  // lock the state again, which is why the path is not taken from IdentityFile().
  std::lock_guard lock(s.mutex);
  if (!s.cachedId.empty()) return s.cachedId;
  const bool fixedFile = !s.identityFile.empty();
  auto path = fixedFile ? s.identityFile : DefaultIdentityFile();
  bool damaged = false;
  if (auto id = ReadIdentity(path, &damaged)) {
    s.cachedId = *id;
    return *id;
  }
  if (damaged) Log::Warning("Device identity file is damaged; making a new identity.");
  // A damaged file still exists, so it leads to a new GUID and not to adoption. A file chosen
  // through SetIdentityFile does not adopt either.
  if (!fixedFile && !Files::Exists(path)) {
    if (auto id = AdoptLegacyIdentity(path)) {
      s.cachedId = *id;
      return *id;
    }
  }
  std::string id = NewDeviceGuid();
  FileError error;
  if (!Files::WriteAtomic(path, id + "\n", &error))
    Log::Warning("Device identity could not be kept; it lasts for this run only: " + error.message);
  // Cached even when the write failed, which keeps the id stable for the run.
  s.cachedId = id;
  return id;
}

void DeviceInfo::SetIdentityFile(const std::filesystem::path& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.identityFile = path;
  s.cachedId.clear();
}

std::filesystem::path DeviceInfo::IdentityFile() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.identityFile.empty() ? DefaultIdentityFile() : s.identityFile;
}

std::string DeviceInfo::PlatformName() { return kPlatformName; }

std::string DeviceInfo::AppVersion() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.appVersion.value_or(kDefaultAppVersion);
}

void DeviceInfo::SetAppVersion(std::optional<std::string> version) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.appVersion = std::move(version);
}

std::string DeviceInfo::DeviceModel() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.deviceModel) return *s.deviceModel;
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.machine;
}

void DeviceInfo::SetDeviceModel(std::optional<std::string> model) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.deviceModel = std::move(model);
}

int DeviceInfo::ScreenWidth() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.width;
}
int DeviceInfo::ScreenHeight() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.height;
}
void DeviceInfo::SetScreenSize(int width, int height) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.width = width;
  s.height = height;
}

void DeviceInfo::SetKeepScreenAwake(bool on) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.keepAwake = on;
}
bool DeviceInfo::KeepScreenAwake() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.keepAwake;
}

bool DeviceInfo::OpenURL(const std::string& url) { return UrlOpener::Open(url); }

void DeviceInfo::Quit() {
  if (Engine* e = Engine::TryCurrent()) e->Quit();
}

}  // namespace engine
