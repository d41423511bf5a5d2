#pragma once
// The backend's answers to the game's requests: accounts by device id or Facebook id, uploaded
// saves, account deletion, purchase verification (the local purchase service's signed receipts),
// timed star tournaments with their leaderboards, and the event queues.
//
// Requests are form posts; an answer names how its text goes out: plain JSON (the save and the
// queues), or encrypted with the file cipher (account answers) or the tournament cipher. The
// caller seals it (Seal) with the configured cipher settings.
//
// Paths: /users/login, /users/updateUserData, /users/removeUser, /analytics/purchaseHistory
// (purchase verification when the form has "isverify", tournament fetch with "isRewardCollected",
// score update with "score", else a game event), /analytics/analyticsData (analytics events and
// play records). Anything else is 404.
//
// Thread safety: Handle may be called from any thread; calls are serialised.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/crypto/CipherSettings.h"
#include "server/BackendStore.h"

namespace server {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Reply {
  enum class Seal { Plain, File, Tournament };
  int status = 200;
  std::string text;  // before sealing
  Seal seal = Seal::Plain;
};

struct ServiceSettings {
  // Length of each tournament in seconds; tournaments follow each other without a gap.
  std::int64_t tournamentLength = 86400;
  // Computer players on every board (1 to 199), seeded by the tournament's number.
  int computerPlayers = 24;
  // Seconds since the epoch.
  std::function<std::int64_t()> clock;
  // The local purchase service's receipt signing key (64 hex digits); empty: no receipt is genuine.
  std::function<std::string()> purchaseKey;
};

class BackendService {
 public:
  static constexpr int kMaxBoardRows = 200;
  static constexpr const char* kTournamentName = "STAR RUSH";

  BackendService(BackendStore& store, ServiceSettings settings);

  Reply Handle(const std::string& path, const Fields& form);

  // The body text of a reply: plain, or Base64 of its encryption with the settings' cipher.
  static std::string Seal(const Reply& reply, const engine::CipherSettings& cipher);
  static const char* ContentType(const Reply& reply);

  // A URL-encoded body's fields in the order sent.
  static Fields ParseForm(std::string_view body);

  // Answers as the game reads them, before sealing.
  static std::string LoginAnswerJson(const Account& account, bool isNewUser);
  static std::string SaveAnswerJson(const Account& account);

  // The tournament running at `now` and the seconds left in it.
  std::int64_t TournamentAt(std::int64_t now);

 private:
  Reply Login(const Fields& form, std::int64_t now);
  Reply Save(const Fields& form, std::int64_t now);
  Reply Remove(const Fields& form);
  Reply VerifyPurchase(const Fields& form, std::int64_t now);
  Reply Tournament(const Fields& form, std::int64_t now);
  Reply Score(const Fields& form, std::int64_t now);
  Reply Event(const std::string& queue, const Fields& form, std::int64_t now);
  std::string BoardJson(std::int64_t tournament, std::int64_t now, const std::string& userId, bool completed);
  std::int64_t Epoch(std::int64_t now);
  Account NewAccount(const Fields& form);

  BackendStore& store_;
  ServiceSettings settings_;
  std::mutex mutex_;
  std::optional<std::int64_t> epoch_;
};

}  // namespace server
