/*
 * Keeps typed settings in one SQLite table and answers repeated reads from a map of rows in
 * memory. The public getters and setters convert between a value and a CachedRow, while Impl runs
 * one prepared statement per operation and keeps the map in step. Impl's mutex guards both the map
 * and the statements; Get, Remember and Forget do not lock, so their callers must already hold it.
 * The constructor decides between the file and an in-memory database, and the same SQL then serves
 * both.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. IF NOT EXISTS lets this run on every open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value)";
constexpr const char* kGetSql = "SELECT type, value FROM settings WHERE key = ?1";
// Replaces type and value together, so a key that changes from int to string never keeps its old
// type.
constexpr const char* kSetSql =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";

enum class Kind { Int, Float, String, Unknown };
// These names go into the type column and must stay equal to the ones Get compares against, or
// stored rows would read back as Unknown.
const char* KindName(Kind k) { return k == Kind::Int ? "int" : k == Kind::Float ? "float" : "string"; }

// The length is passed explicitly, so the view needs no terminating zero. SQLITE_TRANSIENT makes
// SQLite take its own copy, so the view only has to live for this call.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind NULL; an empty key or value must stay an empty text.
  sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Resets the statement when it goes out of scope, so it is ready (and unbound) for the next use.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    // A SELECT that has returned a row keeps its read transaction open until it is reset, which
    // would hold back checkpoints.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Three attempts have two pauses between them, so the pauses add at most about 0.4 s; SQLite's own
// waiting for locks comes on top.
constexpr int kOpenAttempts = 3;
constexpr auto kRetryPause = std::chrono::milliseconds(200);

// SQLite creates its files with the umask's permissions; the store holds ids and tokens, so the
// file is made private first (the journal files take the database file's mode).
void CreatePrivate(const fs::path& file) {
  // The mode counts only for a file created here. O_NOFOLLOW makes the open fail when the last
  // part of the path is a symbolic link.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Nothing is reported here: the caller goes on to TryOpen, and that result decides.
  if (fd < 0) return;
  struct stat st {};
  // An existing file loses its group and other bits and keeps the owner's: 0644 & 0700 gives 0600.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
}

bool IsDamaged(int rc) {
  // Extended result codes carry the primary code in their low byte. SQLITE_CORRUPT_VTAB is 267,
  // and 267 & 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
}  // namespace

// What the file holds for one key, as last read or written through this store.
struct CachedRow {
  // A default row therefore means "known to be absent", which is what Delete stores after a
  // success.
  bool present = false;
  Kind kind = Kind::Int;
  bool isNull = false;  // a float stored as NULL (NaN)
  int intValue = 0;
  double realValue = 0;
  std::string text;
};

struct SettingsStore::Impl {
  std::mutex mutex;
  // Reads are served from here once a key has been read or written; every write and delete
  // updates it in the same call, after the file has taken the change.
  std::map<std::string, CachedRow, std::less<>> cache;
  sqlite3* db = nullptr;
  fs::path file;
  bool persistent = false;
  bool fellBack = false;
  // Null until TryOpen prepares them and null again after Close. Set, Delete, DeleteAll and Get
  // test for this to notice that no database is open.
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;

  ~Impl() { Close(); }

  void Close() {
    // Finalizing a null statement does nothing, so Close also works after a partly failed TryOpen
    // and when called twice.
    for (auto* s : {get, set, del, delAll}) sqlite3_finalize(s);
    get = set = del = delAll = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Opens the database at `path` (":memory:" for none); the SQLite result code of the first failure.
  int TryOpen(const std::string& path) {
    // SQLite usually hands out a handle even when opening fails, so the caller must Close before
    // it tries again.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db, 1);
    // A statement that meets a lock waits up to a second before it fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 1000);
    // Opening alone does not read the file, so damage shows up only when statements run. The
    // closing count reads the table now, while the constructor can still move a damaged file
    // aside.
    for (const char* sql :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", kSchema, "SELECT count(*) FROM settings"}) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    // Comes after the schema, because preparing a statement against a missing table fails.
    for (auto [sql, stmt] : {std::pair{kGetSql, &get}, std::pair{kSetSql, &set}, std::pair{kDeleteSql, &del},
                             std::pair{kDeleteAllSql, &delAll}}) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }

  // Runs a statement that returns no rows.
  bool Exec(sqlite3_stmt* stmt, const char* what, std::string_view key) {
    // Callers keep their StatementUse alive across this call, so the error text is read before the
    // statement is reset.
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Settings store: cannot " + std::string(what) + " '" + std::string(key) + "': " + LastError());
    return false;
  }

  // Writes `row` (present, with its kind and value) under `key`.
  bool Set(std::string_view key, CachedRow row) {
    std::lock_guard lock(mutex);
    if (!set) return false;
    bool written;
    {
      StatementUse use{set};
      BindText(set, 1, key);
      // KindName returns string literals, which live as long as the program, so SQLite needs no
      // copy.
      sqlite3_bind_text(set, 2, KindName(row.kind), -1, SQLITE_STATIC);
      switch (row.kind) {
        case Kind::Int:
          sqlite3_bind_int(set, 3, row.intValue);
          break;
        case Kind::Float:
          if (row.isNull) {
            sqlite3_bind_null(set, 3);
          } else {
            sqlite3_bind_double(set, 3, row.realValue);
          }
          break;
        case Kind::String:
          BindText(set, 3, row.text);
          break;
        case Kind::Unknown:  // never written: only read rows can be of no known kind
          sqlite3_bind_null(set, 3);
          break;
      }
      written = Exec(set, "write", key);
    }
    // After a failed write the file decides again on the next read.
    if (written) {
      Remember(key, std::move(row));
    } else {
      Forget(key);
    }
    return written;
  }

  bool Delete(std::string_view key) {
    std::lock_guard lock(mutex);
    if (!del) return false;
    bool deleted;
    {
      StatementUse use{del};
      BindText(del, 1, key);
      deleted = Exec(del, "delete", key);
    }
    if (deleted) {
      // The absence itself is cached, so the next lookup needs no query. Deleting a key that has
      // no row also ends in SQLITE_DONE and counts as success.
      Remember(key, CachedRow{});
    } else {
      Forget(key);
    }
    return deleted;
  }

  bool DeleteAll() {
    std::lock_guard lock(mutex);
    if (!delAll) return false;
    bool deleted;
    {
      StatementUse use{delAll};
      deleted = Exec(delAll, "delete", "all keys");
    }
    // Cleared after a failure too, so that later reads ask the database what is really left.
    cache.clear();
    return deleted;
  }

  void Remember(std::string_view key, CachedRow row) {
    // The map's transparent comparison finds a string_view directly; a std::string is built only
    // for a new key.
    auto it = cache.find(key);
    if (it == cache.end()) {
      cache.emplace(std::string(key), std::move(row));
    } else {
      it->second = std::move(row);
    }
  }
  void Forget(std::string_view key) {
    if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
  }

  // The row of `key` (present false when there is none), or null when it cannot be read.
  const CachedRow* Get(std::string_view key) {
    // The pointer leads into the map and stays valid until the entry is erased, so callers use it
    // only while they hold the lock.
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    if (!get) return nullptr;
    CachedRow row;
    {
      StatementUse use{get};
      BindText(get, 1, key);
      int rc = sqlite3_step(get);
      if (rc == SQLITE_ROW) {
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
        std::string_view type = typeText ? std::string_view(typeText) : std::string_view();
        row.present = true;
        if (type == "int") {
          row.kind = Kind::Int;
          row.intValue = sqlite3_column_int(get, 1);
        } else if (type == "float") {
          row.kind = Kind::Float;
          row.isNull = sqlite3_column_type(get, 1) == SQLITE_NULL;
          row.realValue = sqlite3_column_double(get, 1);
        } else if (type == "string") {
          row.kind = Kind::String;
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 1));
          // The byte count is asked for after the text, so it is the length of the UTF-8 form, and
          // zeros inside the value survive.
          row.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get, 1)));
        } else {
          // A type this build does not know: present, but no typed read matches it.
          row.kind = Kind::Unknown;
        }
      } else if (rc != SQLITE_DONE) {
        Log::Error("Settings store: cannot read '" + std::string(key) + "': " + LastError());
        return nullptr;
      }
    }
    Remember(key, std::move(row));
    return &cache.find(key)->second;
  }
};

SettingsStore::SettingsStore(const fs::path& folder) : impl_(std::make_unique<Impl>()) {
  if (!folder.empty()) {
    impl_->file = folder / kFileName;
    int rc = SQLITE_OK;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
      CreatePrivate(impl_->file);
      rc = impl_->TryOpen(impl_->file.string());
      // Damage is handled within the same attempt: rc becomes the result of opening the fresh
      // file, and the checks below treat it like any other. If the move fails, rc keeps the damage
      // code and the attempt counts as failed.
      if (rc != SQLITE_OK && IsDamaged(rc)) {
        // The connection goes first, as an open one would keep using the file after it was moved.
        impl_->Close();
        auto copy = Files::MoveAside(impl_->file, folder);
        Log::Error("Settings store " + impl_->file.string() + " is damaged (" + sqlite3_errstr(rc) + "); " +
                   (copy ? "moved aside to " + copy->string() + " and started afresh" : "it cannot be moved aside"));
        if (copy) {
          std::error_code ec;
          // Journal files left behind belong to the old content and must not be paired with the
          // new database. The error code keeps remove from throwing.
          for (const char* suffix : {"-wal", "-shm"}) {
            auto side = impl_->file;
            side += suffix;
            fs::remove(side, ec);
          }
          CreatePrivate(impl_->file);
          rc = impl_->TryOpen(impl_->file.string());
        }
      }
      if (rc == SQLITE_OK) {
        impl_->persistent = true;
        return;
      }
      impl_->Close();
      if (attempt < kOpenAttempts) {
        Log::Warning("Settings store " + impl_->file.string() + " cannot be opened (" + sqlite3_errstr(rc) +
                     "); trying again");
        std::this_thread::sleep_for(kRetryPause);
      }
    }
    Log::Error("Settings store " + impl_->file.string() + " cannot be opened (" + sqlite3_errstr(rc) +
               "); settings are kept in memory only");
    impl_->file.clear();
    impl_->fellBack = true;
  }
  // Reached with an empty folder or after the last failed attempt. If this fails too, the
  // statements stay null: getters return their defaults and setters return false.
  if (impl_->TryOpen(":memory:") != SQLITE_OK) {
    Log::Error("Settings store: cannot open an in-memory database: " + impl_->LastError());
    impl_->Close();
  }
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::IsPersistent() const { return impl_->persistent; }
bool SettingsStore::FellBackToMemory() const { return impl_->fellBack; }
const fs::path& SettingsStore::FilePath() const { return impl_->file; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(impl_->mutex);
  const CachedRow* row = impl_->Get(key);
  return row && row->present && row->kind == Kind::Int ? row->intValue : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(impl_->mutex);
  const CachedRow* row = impl_->Get(key);
  if (!row || !row->present) return defaultValue;
  // SQLite stores NaN as NULL.
  if (row->kind == Kind::Float)
    return row->isNull ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(row->realValue);
  // Large ints round to the nearest float: 16777217 reads back as 16777216.
  if (row->kind == Kind::Int) return static_cast<float>(row->intValue);
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(impl_->mutex);
  const CachedRow* row = impl_->Get(key);
  return row && row->present && row->kind == Kind::String ? row->text : std::string(defaultValue);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  CachedRow row;
  row.present = true;
  row.kind = Kind::Int;
  row.intValue = value;
  return impl_->Set(key, std::move(row));
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  CachedRow row;
  row.present = true;
  row.kind = Kind::Float;
  // NaN is flagged apart from the number, so a cached read and one from the file's NULL give the
  // same answer.
  row.isNull = std::isnan(value);
  row.realValue = row.isNull ? 0.0 : static_cast<double>(value);
  return impl_->Set(key, std::move(row));
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  CachedRow row;
  row.present = true;
  row.kind = Kind::String;
  row.text.assign(value.data() ? value.data() : "", value.size());
  return impl_->Set(key, std::move(row));
}

bool SettingsStore::HasKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  const CachedRow* row = impl_->Get(key);
  // True whatever the type, including one that no typed getter can read.
  return row && row->present;
}

bool SettingsStore::DeleteKey(std::string_view key) { return impl_->Delete(key); }

bool SettingsStore::DeleteAll() { return impl_->DeleteAll(); }

void SettingsStore::Save() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db || !impl_->persistent) return;
  // A passive checkpoint waits for no reader or writer and copies back what it can.
  int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) Log::Warning("Settings store: checkpoint failed: " + impl_->LastError());
}

namespace {
std::unique_ptr<SettingsStore>& CurrentHolder() {
  static std::unique_ptr<SettingsStore> holder;
  return holder;
}
}  // namespace

bool SettingsStore::Open(const fs::path& folder) {
  auto store = std::make_unique<SettingsStore>(folder);
  // Read before the move leaves `store` empty. The new store is fully opened before the assignment
  // destroys the previous one.
  bool persistent = store->IsPersistent();
  CurrentHolder() = std::move(store);
  return persistent;
}

SettingsStore& SettingsStore::Current() {
  auto& holder = CurrentHolder();
  if (!holder) holder = std::make_unique<SettingsStore>(fs::path{});
  return *holder;
}

}  // namespace engine
