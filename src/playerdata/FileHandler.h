#pragma once
// Encrypted record files in the data folder: <data folder>/<folder>/<name>, holding the Base64
// ciphertext of the record's JSON text (no header, no newline). Every game file uses a folder of
// its own name. Writes are atomic (temporary file, sync, rename): a crash leaves the old or the
// new file, never a part of one.
//
// SaveInBackground hands the write to the engine's writer thread (serialising and enciphering
// included); reads and existence checks see a pending background write as done.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tobrel::Demo {

struct FileHandler {
  static constexpr std::uintmax_t kMaxReadAtOnce = 10'485'760;  // bytes
  static constexpr std::size_t kChunkSize = 1'048'576;

  // Creates <data folder>/<folder> when missing and returns <data folder>/<folder>/<name>.
  static std::filesystem::path GetPath(std::string_view name, std::string_view folder);
  // Whether the file exists (the folder is not created).
  static bool FileExits(std::string_view name, std::string_view folder);
  static bool FileExits(std::string_view name) { return FileExits(name, name); }

  // Encrypts a non-empty JSON text and replaces the file with it (an empty text writes an empty
  // file). False with `error` when encryption or the write fails.
  static bool SaveToJSON(std::string_view jsonText, std::string_view name, std::string_view folder,
                         std::string* error = nullptr);
  static bool SaveToJSON(std::string_view jsonText, std::string_view name, std::string* error = nullptr) {
    return SaveToJSON(jsonText, name, name, error);
  }

  // Writes the file on the writer thread: `jsonText` runs there and must only read what it owns.
  // A later save of the same file while this one waits replaces it. `done` runs on the main
  // thread with the result.
  using SaveDone = std::function<void(bool ok, const std::string& error)>;
  static void SaveInBackground(std::function<std::string()> jsonText, std::string_view name, SaveDone done = {});

  // The decrypted text. A missing, unreadable or empty file gives an empty text; a file that does
  // not decrypt (damaged, not Base64, another key) gives nothing, with `error` set.
  static std::optional<std::string> ReadFile(std::string_view name, std::string_view folder,
                                             std::string* error = nullptr);
  static std::optional<std::string> ReadFile(std::string_view name, std::string* error = nullptr) {
    return ReadFile(name, name, error);
  }

  // The raw text of a file: empty (logged) when missing, unreadable or failing a chunked read.
  // Files above kMaxReadAtOnce bytes are read in chunks of kChunkSize.
  static std::string ReadRaw(const std::filesystem::path& path);
};

}  // namespace Tobrel::Demo
