#pragma once
// The backend's storage in one SQLite file (WAL journal, synchronous=NORMAL, file mode 0600),
// every write its own committed statement. An empty path keeps everything in memory.
//
// File format (tables accounts, entries, purchases, events, meta): new columns may only be added
// at the end; older files must keep loading.
#include <filesystem>
#include <memory>

#include "server/BackendStore.h"

namespace server {

class SqliteBackendStore final : public BackendStore {
 public:
  // Opens (or creates) the file. A file that cannot be opened is left as it is: IsOpen() is
  // false and every call fails (logged), so a backend never starts on an empty copy by mistake.
  explicit SqliteBackendStore(const std::filesystem::path& file);
  ~SqliteBackendStore() override;
  SqliteBackendStore(const SqliteBackendStore&) = delete;
  SqliteBackendStore& operator=(const SqliteBackendStore&) = delete;

  bool IsOpen() const;

  std::optional<Account> FindGuest(const std::string& deviceId) override;
  std::optional<Account> FindFacebook(const std::string& facebookId) override;
  std::optional<Account> FindByUniqueId(const std::string& uniqueId) override;
  std::optional<Account> FindById(const std::string& id) override;
  bool AddAccount(const Account& account, std::int64_t now) override;
  bool SetGameData(const std::string& uniqueId, const std::string& gameData, std::int64_t now) override;
  bool DeleteAccount(const std::string& uniqueId) override;
  std::size_t AccountCount() override;

  bool Enter(std::int64_t tournament, const std::string& userId, std::int64_t now) override;
  bool AddScore(std::int64_t tournament, const std::string& userId, double score, std::int64_t now) override;
  std::vector<BoardEntry> Entries(std::int64_t tournament) override;
  bool SetRewardCollected(std::int64_t tournament, const std::string& userId) override;
  std::optional<std::int64_t> Uncollected(const std::string& userId, std::int64_t before) override;

  std::optional<std::string> TransactionOwner(const std::string& transactionId) override;
  bool AddTransaction(const std::string& transactionId, const std::string& uniqueId, const std::string& productId,
                      std::int64_t now) override;

  bool AddEvent(const std::string& queue, const std::string& uniqueId, const std::string& payload,
                std::int64_t now) override;
  std::size_t EventCount(const std::string& queue) override;

  std::optional<std::string> Meta(const std::string& key) override;
  bool SetMeta(const std::string& key, const std::string& value) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
