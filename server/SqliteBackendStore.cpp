/*
 * Stores accounts, tournament entries, purchases, events and named values in one SQLite database,
 * held by a private Impl. The constructor opens the file and creates missing tables; if any step
 * fails it leaves a null handle, and later calls log an error and come back false, empty or zero.
 * Each public method is a thin wrapper that hands SQL text and a list of values to Impl::Run,
 * which prepares, binds, steps and finalizes one statement, and result rows return through a
 * callback. Nothing here locks, and some methods read the connection's change count straight after
 * their own statement, so calls must not overlap.
 */
#include "server/SqliteBackendStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <variant>

#include "engine/core/Log.h"

namespace server {
namespace {
namespace fs = std::filesystem;
using engine::Log::Error;

// Run in order at every opening. IF NOT EXISTS makes that harmless on a filled database, but it
// also means that editing a CREATE TABLE here does not alter a table that already exists.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " unique_id TEXT PRIMARY KEY NOT NULL, id TEXT NOT NULL, refer_code TEXT NOT NULL, user_name TEXT NOT NULL,"
    " device_id TEXT NOT NULL, facebook_id TEXT NOT NULL, game_data TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS accounts_id ON accounts (id)",
    "CREATE INDEX IF NOT EXISTS accounts_device ON accounts (device_id, facebook_id)",
    "CREATE INDEX IF NOT EXISTS accounts_facebook ON accounts (facebook_id)",
    "CREATE TABLE IF NOT EXISTS entries ("
    " tournament INTEGER NOT NULL, user_id TEXT NOT NULL, score REAL NOT NULL, reward_collected INTEGER NOT NULL,"
    " updated_at INTEGER NOT NULL, PRIMARY KEY (tournament, user_id))",
    "CREATE TABLE IF NOT EXISTS purchases ("
    " transaction_id TEXT PRIMARY KEY NOT NULL, unique_id TEXT NOT NULL, product_id TEXT NOT NULL,"
    " verified_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, queue TEXT NOT NULL, unique_id TEXT NOT NULL, payload TEXT NOT NULL,"
    " received_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
};

// The order is shared by three places: ReadAccount's column numbers, the fields of Account, and
// the values ?1 to ?7 in AddAccount. Change them together.
constexpr const char* kAccountColumns = "unique_id, id, refer_code, user_name, device_id, facebook_id, game_data";

// SQLite makes its files with the umask's permissions; the store holds account ids and saves.
void CreatePrivate(const fs::path& file) {
  // Mode 0600 applies only when this call creates the file; O_NOFOLLOW makes the open fail if the
  // last path component is a symbolic link.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // Failure is silent here because SQLite's own open comes next and its result decides whether the
  // store is usable.
  if (fd < 0) return;
  struct stat st {};
  // A file that was already there loses its group and other bits and keeps the owner's: 0644 &
  // 0700 gives 0600.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  ::close(fd);
}

using Value = std::variant<std::string, std::int64_t, double>;

// A NULL column reads as an empty string. The length comes from the byte count, so text with
// embedded zero bytes is kept whole.
std::string Text(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  // sqlite3_column_bytes is asked after sqlite3_column_text, so it measures the UTF-8 form that
  // was just fetched.
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

Account ReadAccount(sqlite3_stmt* s) {
  return Account{Text(s, 0), Text(s, 1), Text(s, 2), Text(s, 3), Text(s, 4), Text(s, 5), Text(s, 6)};
}
}  // namespace

// Owns the connection. A null db is the one sign of a store that is not open, and Run, Changes and
// LastError all check for it.
struct SqliteBackendStore::Impl {
  sqlite3* db = nullptr;

  ~Impl() {
    if (db) sqlite3_close_v2(db);
  }

  std::string LastError() const { return db ? sqlite3_errmsg(db) : "no database"; }

  // Runs `sql` with `values` bound to ?1, ?2...; `row` sees each result row. False (logged) on
  // any failure.
  bool Run(const char* what, const std::string& sql, const std::vector<Value>& values,
           const std::function<void(sqlite3_stmt*)>& row = {}) {
    if (!db) {
      Error(std::string("Backend store: cannot ") + what + ": the database is not open");
      return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      Error(std::string("Backend store: cannot ") + what + ": " + LastError());
      return false;
    }
    int index = 1;
    // Parameters count from 1, so the first value in the list becomes ?1. A statement may name the
    // same number twice and still needs only one value for it.
    for (const auto& v : values) {
      if (const auto* t = std::get_if<std::string>(&v)) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text during the call.
        sqlite3_bind_text(stmt, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
      } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        sqlite3_bind_int64(stmt, index, *i);
      } else {
        sqlite3_bind_double(stmt, index, std::get<double>(v));
      }
      ++index;
    }
    // A statement without result rows goes straight to SQLITE_DONE; anything other than a row or
    // done ends the loop as a failure. Column data is valid only until the next step, so callbacks
    // must copy what they keep.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
      if (row) row(stmt);
    // Finalized before the result is checked, so the statement is released on failure too.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      Error(std::string("Backend store: cannot ") + what + ": " + LastError());
      return false;
    }
    return true;
  }

  // `where` is pasted into the SQL, so it must be fixed text from this file; outside data goes in
  // `values`. A failed read gives the same empty result as no match, apart from the log line.
  std::optional<Account> FindAccount(const std::string& where, const std::vector<Value>& values) {
    std::optional<Account> found;
    Run("read an account", std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + where + " LIMIT 1",
        values, [&](sqlite3_stmt* s) { found = ReadAccount(s); });
    return found;
  }

  std::size_t Count(const char* what, const std::string& sql, const std::vector<Value>& values) {
    std::size_t n = 0;
    Run(what, sql, values, [&](sqlite3_stmt* s) { n = static_cast<std::size_t>(sqlite3_column_int64(s, 0)); });
    return n;
  }

  // Changes made by the last statement.
  int Changes() const { return db ? sqlite3_changes(db) : 0; }
};

SqliteBackendStore::SqliteBackendStore(const fs::path& file) : impl_(std::make_unique<Impl>()) {
  const std::string path = file.empty() ? std::string(":memory:") : file.string();
  // Must precede the SQLite open: the file then already has its narrow mode, and SQLite gives its
  // WAL side files the permissions of the database file. An empty path means an in-memory
  // database, with no file to prepare.
  if (!file.empty()) CreatePrivate(file);
  int rc = sqlite3_open_v2(path.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(impl_->db, 1);
    sqlite3_busy_timeout(impl_->db, 2000);
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
      // Once one statement fails the rest are skipped, and rc keeps the first error for the log
      // below.
      if (rc == SQLITE_OK) rc = sqlite3_exec(impl_->db, sql, nullptr, nullptr, nullptr);
    }
    for (const char* sql : kSchema) {
      if (rc == SQLITE_OK) rc = sqlite3_exec(impl_->db, sql, nullptr, nullptr, nullptr);
    }
  }
  if (rc != SQLITE_OK) {
    // Logged before closing, since LastError reads its message from the handle.
    Error("Backend store " + path + " cannot be opened (" + sqlite3_errstr(rc) + "): " + impl_->LastError());
    // sqlite3_open_v2 usually returns a handle even when it fails, and that handle still has to be
    // closed.
    if (impl_->db) sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
  }
}

SqliteBackendStore::~SqliteBackendStore() = default;

bool SqliteBackendStore::IsOpen() const { return impl_->db != nullptr; }

std::optional<Account> SqliteBackendStore::FindGuest(const std::string& deviceId) {
  // Guests are stored with an empty facebook_id, so an account linked to Facebook is not returned
  // for its device id.
  return impl_->FindAccount("device_id = ?1 AND facebook_id = ''", {deviceId});
}
std::optional<Account> SqliteBackendStore::FindFacebook(const std::string& facebookId) {
  // Without this check an empty id would match guest rows, which all hold an empty facebook_id.
  if (facebookId.empty()) return std::nullopt;
  return impl_->FindAccount("facebook_id = ?1", {facebookId});
}
std::optional<Account> SqliteBackendStore::FindByUniqueId(const std::string& uniqueId) {
  if (uniqueId.empty()) return std::nullopt;
  return impl_->FindAccount("unique_id = ?1", {uniqueId});
}
std::optional<Account> SqliteBackendStore::FindById(const std::string& id) {
  if (id.empty()) return std::nullopt;
  return impl_->FindAccount("id = ?1", {id});
}

// ?8 fills both created_at and updated_at. A uniqueId already in the table breaks the primary key,
// so the insert fails and the result is false.
bool SqliteBackendStore::AddAccount(const Account& a, std::int64_t now) {
  return impl_->Run("add an account",
                    std::string("INSERT INTO accounts (") + kAccountColumns +
                        ", created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)",
                    {a.uniqueId, a.id, a.referCode, a.userName, a.deviceId, a.facebookId, a.gameData, now});
}

// True only if a row matched. SQLite counts matched rows even when the new text equals the old, so
// storing an identical save still succeeds.
bool SqliteBackendStore::SetGameData(const std::string& uniqueId, const std::string& gameData, std::int64_t now) {
  return impl_->Run("store a save", "UPDATE accounts SET game_data = ?2, updated_at = ?3 WHERE unique_id = ?1",
                    {uniqueId, gameData, now}) &&
         impl_->Changes() > 0;
}

bool SqliteBackendStore::DeleteAccount(const std::string& uniqueId) {
  // Entries are keyed by Account::id rather than uniqueId, so the account must be read before its
  // entries can be found.
  auto account = FindByUniqueId(uniqueId);
  if (!account) return false;
  // The account goes last: a failure before it leaves an account that can be deleted again.
  return impl_->Run("delete entries", "DELETE FROM entries WHERE user_id = ?1", {account->id}) &&
         impl_->Run("delete an account", "DELETE FROM accounts WHERE unique_id = ?1", {uniqueId});
}

std::size_t SqliteBackendStore::AccountCount() {
  return impl_->Count("count accounts", "SELECT count(*) FROM accounts", {});
}

// Entering again changes nothing and still returns true; the existing score and time stay.
bool SqliteBackendStore::Enter(std::int64_t tournament, const std::string& userId, std::int64_t now) {
  return impl_->Run("enter a tournament",
                    "INSERT INTO entries (tournament, user_id, score, reward_collected, updated_at)"
                    " VALUES (?1, ?2, 0, 0, ?3) ON CONFLICT (tournament, user_id) DO NOTHING",
                    {tournament, userId, now});
}

// Adds to the total and creates the entry if needed: a stored 10 and a score of 5 give 15. The
// collected flag of an existing entry is untouched.
bool SqliteBackendStore::AddScore(std::int64_t tournament, const std::string& userId, double score, std::int64_t now) {
  return impl_->Run("add a score",
                    "INSERT INTO entries (tournament, user_id, score, reward_collected, updated_at)"
                    " VALUES (?1, ?2, ?3, 0, ?4) ON CONFLICT (tournament, user_id)"
                    " DO UPDATE SET score = score + excluded.score, updated_at = excluded.updated_at",
                    {tournament, userId, score, now});
}

// Rows come oldest update first, with ties broken by user id, not ranked by score. The join leaves
// out entries that have no account.
std::vector<BoardEntry> SqliteBackendStore::Entries(std::int64_t tournament) {
  std::vector<BoardEntry> out;
  impl_->Run("read a board",
             "SELECT e.user_id, a.user_name, e.score, e.reward_collected, e.updated_at FROM entries e"
             " JOIN accounts a ON a.id = e.user_id WHERE e.tournament = ?1 ORDER BY e.updated_at, e.user_id",
             {tournament}, [&](sqlite3_stmt* s) {
               out.push_back(BoardEntry{Text(s, 0), Text(s, 1), sqlite3_column_double(s, 2),
                                        sqlite3_column_int(s, 3) != 0, sqlite3_column_int64(s, 4)});
             });
  return out;
}

// False when the user has no such entry. Marking an already collected one returns true again,
// because the row still matches.
bool SqliteBackendStore::SetRewardCollected(std::int64_t tournament, const std::string& userId) {
  return impl_->Run("mark a reward collected",
                    "UPDATE entries SET reward_collected = 1 WHERE tournament = ?1 AND user_id = ?2",
                    {tournament, userId}) &&
         impl_->Changes() > 0;
}

std::optional<std::int64_t> SqliteBackendStore::Uncollected(const std::string& userId, std::int64_t before) {
  std::optional<std::int64_t> found;
  impl_->Run("read uncollected rewards",
             "SELECT max(tournament) FROM entries WHERE user_id = ?1 AND tournament < ?2 AND reward_collected = 0",
             {userId, before}, [&](sqlite3_stmt* s) {
               // max() over no rows still yields one row, holding NULL; without this test that
               // would read as tournament 0, a real number. With 3 and 5 uncollected, `before` 6
               // gives 5 and `before` 5 gives 3.
               if (sqlite3_column_type(s, 0) != SQLITE_NULL) found = sqlite3_column_int64(s, 0);
             });
  return found;
}

std::optional<std::string> SqliteBackendStore::TransactionOwner(const std::string& transactionId) {
  std::optional<std::string> owner;
  impl_->Run("read a purchase", "SELECT unique_id FROM purchases WHERE transaction_id = ?1", {transactionId},
             [&](sqlite3_stmt* s) { owner = Text(s, 0); });
  return owner;
}

// The first owner of a transaction stays. A repeat for another account also returns true, so
// success does not prove ownership; TransactionOwner tells whose it is.
bool SqliteBackendStore::AddTransaction(const std::string& transactionId, const std::string& uniqueId,
                                        const std::string& productId, std::int64_t now) {
  return impl_->Run("record a purchase",
                    "INSERT INTO purchases (transaction_id, unique_id, product_id, verified_at)"
                    " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (transaction_id) DO NOTHING",
                    {transactionId, uniqueId, productId, now});
}

bool SqliteBackendStore::AddEvent(const std::string& queue, const std::string& uniqueId, const std::string& payload,
                                  std::int64_t now) {
  return impl_->Run("record an event",
                    "INSERT INTO events (queue, unique_id, payload, received_at) VALUES (?1, ?2, ?3, ?4)",
                    {queue, uniqueId, payload, now});
}

std::size_t SqliteBackendStore::EventCount(const std::string& queue) {
  return impl_->Count("count events", "SELECT count(*) FROM events WHERE queue = ?1", {queue});
}

// A key that was never set gives no value, which differs from a key stored with empty text.
std::optional<std::string> SqliteBackendStore::Meta(const std::string& key) {
  std::optional<std::string> value;
  impl_->Run("read a setting", "SELECT value FROM meta WHERE key = ?1", {key},
             [&](sqlite3_stmt* s) { value = Text(s, 0); });
  return value;
}

bool SqliteBackendStore::SetMeta(const std::string& key, const std::string& value) {
  return impl_->Run(
      "write a setting",
      "INSERT INTO meta (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      {key, value});
}

}  // namespace server
