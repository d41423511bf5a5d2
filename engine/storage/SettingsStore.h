#pragma once
// Persistent key-value settings (int, float, string) in an SQLite file in a folder.
//
// Reads come from a copy in memory kept in step with every write and delete of this store (it
// must be the only writer of its file while open).
//
// Every Set is its own committed statement (WAL journal, synchronous=NORMAL): once it returns,
// the value survives the process being killed. Save() only checkpoints the journal.
//
// Reading a value stored with another type: an int read as a float gives the int converted to
// float; every other mismatch (float read as int, number read as string, string read as a
// number) gives the caller's default. A missing key gives the default.
//
// File format (table "settings", columns key TEXT PRIMARY KEY, type TEXT "int"/"float"/"string",
// value): new columns may only be added at the end; older files must keep loading.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens (or creates, mode 0600) `folder`/settings.db. An empty folder gives an in-memory
  // store. A file that is not a readable database is moved aside (Files::MoveAside, the last
  // three copies kept) and a fresh one is made. Any other failure (locked, I/O error, read-only
  // folder) is tried three times in all, 0.2 s apart; after that the store works in memory
  // (IsPersistent() false, FellBackToMemory() true) and leaves the file as it is.
  explicit SettingsStore(const std::filesystem::path& folder);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool IsPersistent() const;
  // True when a folder was given but its store could not be opened: what was stored before is
  // out of reach for this run, so nothing may be taken as missing from it.
  bool FellBackToMemory() const;
  const std::filesystem::path& FilePath() const;  // empty for an in-memory store

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // False (logged) when the value could not be written.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Writes the journal back into the database file. Values are already durable without it.
  void Save();

  // Replaces the process-wide store with one on `folder`; true when it is persistent. References
  // from Current() taken before are invalid afterwards. Main thread only.
  static bool Open(const std::filesystem::path& folder);
  // The process-wide store; an in-memory store until Open is called.
  static SettingsStore& Current();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
