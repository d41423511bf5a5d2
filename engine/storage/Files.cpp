/*
 * Reads, writes and deletes files through POSIX calls, reporting failures by value. WriteAtomic
 * builds a temporary file beside the target and renames it into place. RemoveAllInsideDataFolder
 * first waits for the background writer, then checks the path against the root, home and data
 * folders. Only then does it hand over to RemoveTreeAt and RemoveEntries, which call each other
 * down the tree and collect the first error in a RemoveState.
 */
#include "engine/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::system_category().message(err); }

void SetError(FileError* error, int err, const fs::path& path) {
  if (!error) return;
  // ENOTDIR means a parent in the path is not a folder, so the file cannot exist there either.
  if (err == ENOENT || err == ENOTDIR) {
    error->kind = FileErrorKind::NotFound;
  } else if (err == EACCES || err == EPERM) {
    error->kind = FileErrorKind::Access;
  } else {
    error->kind = FileErrorKind::Io;
  }
  error->message = path.string() + ": " + ErrnoText(err);
}

// Opens a regular file for reading; -1 with errno set otherwise.
int OpenForRead(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  // Opening a folder read-only succeeds, so it has to be turned away here with EISDIR. The code is
  // held in err because close may change errno.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

bool WriteAllFd(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    // write may accept only part: if 10 bytes are asked for and 4 taken, the next turn starts at
    // offset 4 with 6 left. A result of zero becomes EIO so the loop cannot spin.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

fs::path WithoutTrailingSeparator(fs::path p) {
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// Compares whole components, so "/d/app2" is not inside "/d/app" as a text prefix test would
// claim. Equal paths give false. Both paths must already be normalised.
bool IsStrictlyInside(const fs::path& target, const fs::path& base) {
  auto t = target.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++t) {
    if (t == target.end() || *t != *b) return false;
  }
  return t != target.end();
}

// Matches the store file itself and the side files SQLite places next to a database. The name with
// some other ending is not kept.
bool IsKeptInDataFolder(std::string_view name) {
  std::string_view store = SettingsStore::kFileName;
  if (name.substr(0, store.size()) != store) return false;
  auto rest = name.substr(store.size());
  return rest.empty() || rest == "-wal" || rest == "-shm" || rest == "-journal";
}

// Removal goes on after a failure, and only the first error is reported, since later ones often
// follow from it.
struct RemoveState {
  int firstError = 0;
  std::string where;
  void Note(int err, const std::string& path) {
    if (firstError != 0) return;
    firstError = err;
    where = path;
  }
};

// Each level of nesting holds an open descriptor and a stack frame, so depth is bounded.
constexpr int kMaxDepth = 128;

void RemoveEntries(int dirFd, const std::string& display, RemoveState& st, int depth, bool keepStore);

// Removes `name` in the folder `parentFd` without following links.
void RemoveTreeAt(int parentFd, const std::string& name, const std::string& display, RemoveState& st, int depth) {
  struct stat sb {};
  // A link is examined as itself and unlinked below like a file. An entry that has already gone
  // counts as removed.
  if (::fstatat(parentFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) st.Note(errno, display);
    return;
  }
  if (!S_ISDIR(sb.st_mode)) {
    if (::unlinkat(parentFd, name.c_str(), 0) != 0 && errno != ENOENT) st.Note(errno, display);
    return;
  }
  if (depth >= kMaxDepth) {
    st.Note(ELOOP, display);
    return;
  }
  // The owner needs read, write and search rights to list and empty a folder: 0555 becomes 0755.
  if ((sb.st_mode & S_IRWXU) != S_IRWXU) {
    // Refuses links; a failure shows up below as an open or unlink error.
    ::fchmodat(parentFd, name.c_str(), (sb.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
  }
  // If the entry has become a link since it was examined, the open fails instead of entering the
  // link's target.
  int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    st.Note(errno, display);
    return;
  }
  // Passing false for keepStore means a store file is spared only at the top of the data folder,
  // not in subfolders.
  RemoveEntries(fd, display, st, depth + 1, false);
  ::close(fd);
  if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) st.Note(errno, display);
}

// Removes everything inside the open folder `dirFd` (which stays open and is not closed here).
void RemoveEntries(int dirFd, const std::string& display, RemoveState& st, int depth, bool keepStore) {
  // closedir closes the descriptor it was given, so listing uses a duplicate and dirFd stays
  // usable for the removals.
  int listFd = ::dup(dirFd);
  if (listFd < 0) {
    st.Note(errno, display);
    return;
  }
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    st.Note(errno, display);
    ::close(listFd);
    return;
  }
  // Names are collected before anything is deleted, because changing a folder during readdir may
  // or may not affect what it returns.
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure. Only errno tells them apart, so it starts
  // at zero.
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (keepStore && IsKeptInDataFolder(n)) continue;
    names.emplace_back(n);
  }
  if (errno != 0) st.Note(errno, display);
  ::closedir(dir);
  for (const auto& n : names) RemoveTreeAt(dirFd, n, display + "/" + n, st, depth);
}

RemoveResult Finish(const RemoveState& st, std::string* error) {
  if (st.firstError == 0) return RemoveResult::Ok;
  if (error) *error = st.where + ": " + ErrnoText(st.firstError);
  return st.firstError == EACCES || st.firstError == EPERM ? RemoveResult::AccessError : RemoveResult::IoError;
}
}  // namespace

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

std::optional<std::uintmax_t> Files::Size(const fs::path& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(st.st_size);
}

std::optional<std::string> Files::ReadAll(const fs::path& path, FileError* error) {
  int fd = OpenForRead(path);
  if (fd < 0) {
    SetError(error, errno, path);
    return std::nullopt;
  }
  std::string out;
  struct stat st {};
  // The size is only a hint to avoid regrowing. The loop reads to the real end, even if the file
  // changes length.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, errno, path);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Files::ReadChunks(const fs::path& path, std::size_t chunkSize,
                       const std::function<bool(std::string_view)>& onChunk, FileError* error) {
  // A zero-length read would look like the end of the file.
  if (chunkSize == 0) chunkSize = 1;
  int fd = OpenForRead(path);
  if (fd < 0) {
    SetError(error, errno, path);
    return false;
  }
  std::string chunk(chunkSize, '\0');
  size_t filled = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, chunk.data() + filled, chunkSize - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, errno, path);
      ok = false;
      break;
    }
    filled += static_cast<size_t>(n);
    bool end = n == 0;
    // Short reads are gathered until a chunk is full, and only the last may be smaller: 10 bytes
    // in chunks of 4 arrive as 4, 4, 2. An empty file makes no call and returns true.
    if ((filled == chunkSize || end) && filled > 0) {
      // A callback that returns false stops the reading. The result is then false with error left
      // untouched.
      if (!onChunk(std::string_view(chunk.data(), filled))) {
        ok = false;
        break;
      }
      filled = 0;
    }
    if (end) break;
  }
  ::close(fd);
  return ok;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view data, FileError* error) {
  if (path.empty() || !path.has_filename()) {
    SetError(error, EINVAL, path);
    return false;
  }
  static std::atomic<unsigned> counter{0};
  // The temporary file must share the target's folder, since rename cannot move across file
  // systems.
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  fs::path tmp;
  int fd = -1;
  // O_EXCL refuses an existing name, and the counter gives the next attempt a new one. Any error
  // other than EEXIST ends the attempts at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    tmp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++) + "-" + std::to_string(stamp % 1000000));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, errno, path);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = WriteAllFd(fd, data) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  // close can report a delayed write error, which must also stop the rename.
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
    SetError(error, err, path);
    return false;
  }
  // Syncing the folder makes the rename itself durable. The new file is already in place, so a
  // failure here does not change the result.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool Files::CreateFolder(const fs::path& path, FileError* error) {
  std::error_code ec;
  if (path.empty()) {
    SetError(error, EINVAL, path);
    return false;
  }
  fs::create_directories(path, ec);
  if (fs::is_directory(path)) return true;
  SetError(error, ec ? ec.value() : ENOTDIR, path);
  return false;
}

RemoveResult Files::RemoveAllInsideDataFolder(const fs::path& path, std::string* error) {
  // A write asked for before the delete must not land after it.
  FileWriter::Current().WaitAll();
  auto refuse = [&](const std::string& why) {
    Log::Warning("Refused to delete '" + path.string() + "': " + why);
    if (error) *error = why;
    return RemoveResult::Refused;
  };
  if (path.empty()) return refuse("empty path");
  std::error_code ec;
  auto abs = WithoutTrailingSeparator(fs::absolute(path, ec));
  if (ec) return refuse("cannot make the path absolute");
  // Root and home are checked both as written and with links resolved, so a link leading to either
  // is refused too.
  if (abs == abs.root_path()) return refuse("root folder");
  auto full = fs::weakly_canonical(abs, ec);
  if (ec) return refuse("cannot resolve the path");
  if (full == full.root_path()) return refuse("root folder");

  auto home = DataFolder::Home();
  fs::path homeCanon;
  if (!home.empty()) {
    homeCanon = fs::weakly_canonical(home, ec);
    if (ec) homeCanon = WithoutTrailingSeparator(home);
    if (full == homeCanon || abs == WithoutTrailingSeparator(home)) return refuse("home folder");
  }

  auto dataCanon = fs::canonical(DataFolder::Path(), ec);
  if (ec) return refuse("the data folder does not exist");
  if (dataCanon == dataCanon.root_path() || dataCanon == homeCanon) {
    return refuse("the data folder is the root or home folder");
  }

  RemoveState st;
  // For the data folder itself only the contents go. The folder and the settings store stay.
  if (full == dataCanon) {
    int fd = ::open(dataCanon.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      st.Note(errno, dataCanon.string());
      return Finish(st, error);
    }
    RemoveEntries(fd, dataCanon.string(), st, 0, true);
    ::close(fd);
    return Finish(st, error);
  }

  // The last component stays unresolved, so a link is removed rather than its target.
  auto parent = fs::weakly_canonical(abs.parent_path(), ec);
  if (ec) return refuse("cannot resolve the path");
  auto target = parent / abs.filename();
  // With data folder "/d", "/d/x" passes, while "/d/link/y" is judged by where "link" leads,
  // because the parent was resolved.
  if (!IsStrictlyInside(target, dataCanon)) return refuse("outside the data folder");

  int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return RemoveResult::NotFound;
    st.Note(errno, parent.string());
    return Finish(st, error);
  }
  struct stat sb {};
  // RemoveTreeAt treats a missing entry as success, so NotFound has to be detected before calling
  // it.
  if (::fstatat(parentFd, target.filename().c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
    int err = errno;
    ::close(parentFd);
    if (err == ENOENT) return RemoveResult::NotFound;
    st.Note(err, target.string());
    return Finish(st, error);
  }
  RemoveTreeAt(parentFd, target.filename().string(), target.string(), st, 0);
  ::close(parentFd);
  return Finish(st, error);
}

}  // namespace engine
