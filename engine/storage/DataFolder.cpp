/*
 * Works out where the application's data lives, creates that folder and remembers it for the
 * process. Set and Path both go through Resolve and CreateOrCheck, and share one remembered path
 * guarded by a mutex. The file system work happens outside that lock.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kAppFolder = "fennick";

struct State {
  std::mutex mutex;
  std::filesystem::path path;
};
State& GetState() {
  static State s;
  return s;
}

// Normal form without a trailing separator.
std::filesystem::path Clean(const std::filesystem::path& p) {
  // A trailing separator leaves an empty file name: "/a/b/" becomes "/a/b". The root "/" has no
  // relative part and stays as it is.
  auto n = p.lexically_normal();
  if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
  return n;
}

bool CreateOrCheck(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  if (std::filesystem::exists(path, ec)) {
    Log::Error("Data folder " + path.string() + " exists but is not a folder");
    return false;
  }
  auto parent = path.parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Parents get default permissions and only the last folder gets 0700. The second folder check
  // accepts a folder that someone else created between the first check and mkdir.
  if (::mkdir(path.c_str(), 0700) != 0 && !std::filesystem::is_directory(path, ec)) {
    Log::Error("Cannot create data folder " + path.string());
    return false;
  }
  return true;
}
}  // namespace

std::filesystem::path DataFolder::Home() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit, hence the fallback size. pw_dir points into
  // this buffer, so it is turned into a path before the buffer goes away.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* result = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir) {
    return result->pw_dir;
  }
  return {};
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& override) {
  std::error_code ec;
  if (!override.empty()) {
    auto abs = std::filesystem::absolute(override, ec);
    return Clean(ec ? override : abs);
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return Clean(std::filesystem::path(xdg) / kAppFolder);
  }
  auto home = Home();
  if (home.empty()) home = std::filesystem::current_path(ec);
  return Clean(home / ".local" / "share" / kAppFolder);
}

bool DataFolder::Set(const std::filesystem::path& path) {
  auto resolved = Resolve(path);
  // Nothing is stored until the folder exists, which is how a failed Set leaves the earlier path
  // current.
  if (!CreateOrCheck(resolved)) return false;
  auto& s = GetState();
  std::lock_guard lock(s.mutex);
  s.path = resolved;
  return true;
}

std::filesystem::path DataFolder::Path() {
  auto& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (!s.path.empty()) return s.path;
  }
  auto resolved = Resolve();
  CreateOrCheck(resolved);
  std::lock_guard lock(s.mutex);
  // The lock was free while resolving, so another thread may have stored a path meanwhile. That
  // one wins, and every caller gets the stored value.
  if (s.path.empty()) s.path = resolved;
  return s.path;
}

}  // namespace engine
