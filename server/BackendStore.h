#pragma once
// What the backend keeps: accounts with their saved record, tournament entries, verified
// purchases and the events the game's queues send.
//
// The service talks to storage only through this interface: SQLite today (SqliteBackendStore);
// a server database can take its place behind the same calls later.
//
// Implementations need not be thread-safe: the service serialises its calls.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Account {
  std::string uniqueId;    // "uniqueId": the account's key in account requests
  std::string id;          // "_id": the key of tournament requests
  std::string referCode;   // "referCode"
  std::string userName;    // "userName"
  std::string deviceId;    // guest accounts are found by device id
  std::string facebookId;  // Facebook accounts by Facebook id; empty for guests
  std::string gameData;    // JSON text of the saved record; empty when none
};

struct BoardEntry {
  std::string userId;  // Account::id
  std::string userName;
  double score = 0;
  bool rewardCollected = false;
  std::int64_t updatedAt = 0;  // seconds since the epoch
};

class BackendStore {
 public:
  virtual ~BackendStore() = default;

  // Accounts. Writes return false (logged) when they could not be stored.
  virtual std::optional<Account> FindGuest(const std::string& deviceId) = 0;
  virtual std::optional<Account> FindFacebook(const std::string& facebookId) = 0;
  virtual std::optional<Account> FindByUniqueId(const std::string& uniqueId) = 0;
  virtual std::optional<Account> FindById(const std::string& id) = 0;
  virtual bool AddAccount(const Account& account, std::int64_t now) = 0;
  virtual bool SetGameData(const std::string& uniqueId, const std::string& gameData, std::int64_t now) = 0;
  // Removes the account with its tournament entries; false when there was none.
  virtual bool DeleteAccount(const std::string& uniqueId) = 0;
  virtual std::size_t AccountCount() = 0;

  // Tournament entries (tournaments are numbered from 0).
  virtual bool Enter(std::int64_t tournament, const std::string& userId, std::int64_t now) = 0;
  virtual bool AddScore(std::int64_t tournament, const std::string& userId, double score, std::int64_t now) = 0;
  virtual std::vector<BoardEntry> Entries(std::int64_t tournament) = 0;
  virtual bool SetRewardCollected(std::int64_t tournament, const std::string& userId) = 0;
  // The latest tournament before `before` that `userId` entered and has not collected; none when
  // every earlier one is collected.
  virtual std::optional<std::int64_t> Uncollected(const std::string& userId, std::int64_t before) = 0;

  // Verified purchases: the account a transaction was first verified for.
  virtual std::optional<std::string> TransactionOwner(const std::string& transactionId) = 0;
  virtual bool AddTransaction(const std::string& transactionId, const std::string& uniqueId,
                              const std::string& productId, std::int64_t now) = 0;

  // Queue events as received ("game" or "analytics").
  virtual bool AddEvent(const std::string& queue, const std::string& uniqueId, const std::string& payload,
                        std::int64_t now) = 0;
  virtual std::size_t EventCount(const std::string& queue) = 0;

  // Small named values of the backend itself (the tournament schedule's start).
  virtual std::optional<std::string> Meta(const std::string& key) = 0;
  virtual bool SetMeta(const std::string& key, const std::string& value) = 0;
};

}  // namespace server
