#pragma once
// File operations for the data folder: plain reads, atomic writes, guarded recursive deletes.
// No function throws; failures come back through the result (and the optional error).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileErrorKind { None, NotFound, Access, Io };

struct FileError {
  FileErrorKind kind = FileErrorKind::None;
  std::string message;  // the system's text, with the path
};

enum class RemoveResult { Ok, NotFound, Refused, AccessError, IoError };

class Files {
 public:
  Files() = delete;

  static bool Exists(const std::filesystem::path& path);
  // Size in bytes of a regular file (symlinks followed); nullopt when missing or not a file.
  static std::optional<std::uintmax_t> Size(const std::filesystem::path& path);

  static std::optional<std::string> ReadAll(const std::filesystem::path& path, FileError* error = nullptr);
  // Reads the file in pieces of `chunkSize` bytes (the last may be shorter) and hands each to
  // `onChunk`. True when the whole file was read; false on an error or when onChunk returns false.
  static bool ReadChunks(const std::filesystem::path& path, std::size_t chunkSize,
                         const std::function<bool(std::string_view)>& onChunk, FileError* error = nullptr);

  // Replaces the file with `data` so that readers (and a crash at any moment) see either the old
  // or the new content, never a part: a temporary file in the same folder is written, synced and
  // renamed over the target, then the folder is synced. New files get mode 0600.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view data, FileError* error = nullptr);

  // Creates the folder and its missing parents; true when it exists afterwards.
  static bool CreateFolder(const std::filesystem::path& path, FileError* error = nullptr);

  // Deletes `path` (a file, link or folder with everything below it) when it lies inside the
  // current data folder. Refused: an empty path, "/", the home folder, and anything whose
  // canonical location is not inside the canonical data folder. Links are removed, never followed.
  // Folders missing owner permissions get them first, so read-only trees can go.
  // Given the data folder itself, it empties the folder and keeps the folder and the settings
  // store's files ("settings.db" and its journal files).
  // On a partial failure it carries on with the rest and reports the first error.
  // Pending background writes (FileWriter) finish first.
  static RemoveResult RemoveAllInsideDataFolder(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine
