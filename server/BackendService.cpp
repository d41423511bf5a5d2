/*
 * Answers the game's backend requests from a BackendStore: accounts and saves, purchase checks,
 * tournaments with computer players, and queued events. Handle holds one mutex for the whole
 * request and reads the clock once, so handlers run one at a time and work with a single time.
 * Each handler returns a Reply naming its seal; the caller runs ParseForm before Handle and Seal
 * after it. No timer drives the tournaments: their number follows from the time since a stored
 * epoch, and the computer rows are worked out again from that number for each board.
 */
#include "server/BackendService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Random.h"
#include "engine/crypto/SignedReceipt.h"

namespace server {
namespace {
using json = nlohmann::ordered_json;

// Store entry with the second from which tournaments are counted. Under another name the old epoch
// would not be found, and numbering would restart at 0 over entries already stored.
constexpr const char* kEpochKey = "tournament_epoch";
// The store name and signature of the local purchase service's receipts.
constexpr const char* kLocalStore = "LocalStore";
// Stars of one won level are a handful; anything far beyond is not a score.
constexpr long kMaxScore = 100;

// Picked by index modulo the list's size for each board and not stored, so adding, removing or
// reordering names renames the computer players of running tournaments.
constexpr const char* kComputerNames[] = {"Ava",  "Milo", "Nora", "Ezra",  "Lena", "Otto", "Iris", "Jude",
                                          "Cleo", "Finn", "Maya", "Theo",  "Rosa", "Axel", "Ines", "Kai",
                                          "Lola", "Remy", "Sana", "Hugo",  "Zoe",  "Ivo",  "Nell", "Oren",
                                          "Pia",  "Quin", "Rhea", "Silas", "Tara", "Umar", "Vera", "Wren"};

// The first value sent under `name` wins. A missing field and an empty one both give empty text;
// Has tells them apart.
std::string Field(const Fields& form, const char* name) {
  for (const auto& [k, v] : form)
    if (k == name) return v;
  return {};
}
// Presence alone counts: "score=" without a value still routes to Score, which then refuses the
// empty text.
bool Has(const Fields& form, const char* name) {
  return std::any_of(form.begin(), form.end(), [&](const auto& f) { return f.first == name; });
}

// Parses without exceptions. Broken text, and valid JSON that is not an object, both become an
// empty object, so callers can look up keys without checking first. Use IsObject where bad input
// has to be refused.
json ParseObject(const std::string& text) {
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return json::object();
  return j;
}
bool IsObject(const std::string& text) {
  auto j = json::parse(text, nullptr, false);
  return !j.is_discarded() && j.is_object();
}
// Empty text when the key is missing or holds something other than a string. find gives end() on a
// value that is not an object, so that case is covered too.
std::string Str(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A refusal keeps status 200 and tells of the failure only in the body. Callers pass the seal that
// their successful answer uses, so both kinds are opened the same way.
Reply Error(const std::string& message, Reply::Seal seal) {
  return Reply{200, json{{"status", "error"}, {"errorMessage", message}}.dump(), seal};
}

// Unix seconds as UTC text; the milliseconds are a fixed 000. 0 gives 1970-01-01T00:00:00.000Z, 24
// characters, which fits the buffer with its terminator.
std::string IsoTime(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return buffer;
}

// The SplitMix64 step: equal inputs give equal outputs, while neighbouring inputs give unrelated
// ones. BoardJson relies on both, and changing a constant changes the computer players' names and
// scores.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes form encoding: "a%2Bb+c" becomes "a+b c". A percent sign without two hex digits after it
// is kept as it stands, so "100%" stays "100%".
std::string FormDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      // Skips the two digits; the loop's own step passes the percent sign.
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Whether `details` ({"Payload", "Store", "TransactionID"}) is a receipt the local purchase
// service signed for `productId` with `key`.
bool GenuineReceipt(const std::string& key, const std::string& productId, const json& details) {
  // A missing key arrives as empty text and is refused here by its length, before the signature
  // check.
  if (key.size() != 64 || productId.empty() || !details.is_object()) return false;
  return engine::IsSignedReceipt(details.dump(), kLocalStore, productId, [&key] { return key; });
}

// One line of the board. Stored entries and computer players share this type so that they are
// sorted and written by the same code.
struct Row {
  std::string userId;
  std::string userName;
  double score = 0;
  bool rewardCollected = false;
  std::int64_t updatedAt = 0;
  bool computer = false;
};
}  // namespace

BackendService::BackendService(BackendStore& store, ServiceSettings settings)
    : store_(store), settings_(std::move(settings)) {
  // At least one second, because TournamentAt and BoardJson divide by it.
  settings_.tournamentLength = std::max<std::int64_t>(1, settings_.tournamentLength);
  // One computer player or more means a board is never empty, which shown.back() in BoardJson
  // depends on. The upper limit leaves room for at least one real player.
  settings_.computerPlayers = std::clamp(settings_.computerPlayers, 1, kMaxBoardRows - 1);
  if (!settings_.clock) settings_.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

// Splits first and decodes afterwards, so an encoded "%26" or "%3D" inside a value does not split
// it. "a=1&&b&c=x=y" gives (a, "1"), (b, ""), (c, "x=y"). Order and duplicates are kept.
Fields BackendService::ParseForm(std::string_view body) {
  Fields out;
  while (!body.empty()) {
    auto amp = body.find('&');
    auto pair = body.substr(0, amp);
    // Without a further "&" the rest becomes empty, which ends the loop.
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) continue;
    // Only the first "=" separates; later ones belong to the value.
    auto eq = pair.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(FormDecode(pair), "");
    else
      out.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
  }
  return out;
}

std::string BackendService::Seal(const Reply& reply, const engine::CipherSettings& cipher) {
  switch (reply.seal) {
    case Reply::Seal::File:
      return cipher.FileCipher().Encrypt(reply.text);
    case Reply::Seal::Tournament:
      return cipher.TournamentCipher().Encrypt(reply.text);
    case Reply::Seal::Plain:
      break;
  }
  return reply.text;
}

const char* BackendService::ContentType(const Reply& reply) {
  if (reply.status == 404) return "text/plain";
  return reply.seal == Reply::Seal::Plain ? "application/json" : "text/plain";
}

std::string BackendService::LoginAnswerJson(const Account& account, bool isNewUser) {
  json data;
  data["uniqueId"] = account.uniqueId;
  data["_id"] = account.id;
  data["referCode"] = account.referCode;
  data["userName"] = account.userName;
  data["isNewUser"] = isNewUser;
  // Put in as a nested object, not as text. An account without a record yet gets {}.
  data["gameData"] = ParseObject(account.gameData);
  return json{{"status", "Success"}, {"data", data}}.dump();
}

// Leaves out gameData and isNewUser, which only the login answer carries.
std::string BackendService::SaveAnswerJson(const Account& account) {
  json data;
  data["uniqueId"] = account.uniqueId;
  data["_id"] = account.id;
  data["referCode"] = account.referCode;
  data["userName"] = account.userName;
  return json{{"status", "Success"}, {"data", data}}.dump();
}

Reply BackendService::Handle(const std::string& path, const Fields& form) {
  // Held until the reply is built, so a look-up and the write that follows it form one step. It
  // also guards epoch_, so Epoch must not be reached from outside Handle without it.
  std::lock_guard lock(mutex_);
  const std::int64_t now = settings_.clock();
  if (path == "/users/login") return Login(form, now);
  if (path == "/users/updateUserData") return Save(form, now);
  if (path == "/users/removeUser") return Remove(form);
  // This path serves four kinds of request, told apart by which field is present. The order
  // decides: a form with both isRewardCollected and score is a tournament request, and one with
  // none of the three fields is queued as a game event.
  if (path == "/analytics/purchaseHistory") {
    if (Has(form, "isverify")) return VerifyPurchase(form, now);
    if (Has(form, "isRewardCollected")) return Tournament(form, now);
    if (Has(form, "score")) return Score(form, now);
    return Event("game", form, now);
  }
  if (path == "/analytics/analyticsData") return Event("analytics", form, now);
  return Reply{404, "Not Found", Reply::Seal::Plain};
}

// Fills in an account but does not store it; the caller adds gameData and calls AddAccount. The
// device id is kept for Facebook logins too, while the Facebook id is taken only when loginType is
// "FB".
Account BackendService::NewAccount(const Fields& form) {
  Account a;
  a.uniqueId = engine::NewGuid();
  a.id = engine::HexText(engine::RandomBytes(12));
  static constexpr char kCode[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  // The alphabet has 32 characters, leaving out I, O, 0 and 1. As 256 is a multiple of 32, the
  // modulo favours none of them.
  for (auto b : engine::RandomBytes(6)) a.referCode += kCode[b % 32];
  const std::string name = Field(form, "userName");
  a.userName = name.empty() ? "Guest" : name;
  if (Field(form, "loginType") == "FB") a.facebookId = Field(form, "fbid");
  a.deviceId = Field(form, "deviceId");
  return a;
}

// The account a login or save form names: by Facebook id for "FB", by device id for guests.
Reply BackendService::Login(const Fields& form, std::int64_t now) {
  const std::string type = Field(form, "loginType");
  std::optional<Account> account;
  if (type == "FB") {
    if (Field(form, "fbid").empty()) return Error("fbid is missing", Reply::Seal::File);
    account = store_.FindFacebook(Field(form, "fbid"));
  } else if (type == "guest") {
    if (Field(form, "deviceId").empty()) return Error("deviceId is missing", Reply::Seal::File);
    account = store_.FindGuest(Field(form, "deviceId"));
  } else {
    return Error("Unknown loginType", Reply::Seal::File);
  }
  const std::string sent = Field(form, "gameData");
  if (account) {
    // The backend's copy stands; a first record is taken from the login.
    if (account->gameData.empty() && IsObject(sent) && store_.SetGameData(account->uniqueId, sent, now))
      account->gameData = sent;
    return Reply{200, LoginAnswerJson(*account, false), Reply::Seal::File};
  }
  Account created = NewAccount(form);
  // A record that is not an object is dropped and the account is still made, whereas Save refuses
  // such a record.
  if (IsObject(sent)) created.gameData = sent;
  if (!store_.AddAccount(created, now)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, LoginAnswerJson(created, true), Reply::Seal::File};
}

Reply BackendService::Save(const Fields& form, std::int64_t now) {
  const std::string type = Field(form, "loginType");
  const std::string data = Field(form, "gameData");
  // Checked before any look-up, so a bad record can neither replace a stored one nor create an
  // account.
  if (!IsObject(data))
    return Reply{400, json{{"status", "error"}, {"errorMessage", "gameData is not a record"}}.dump()};
  std::optional<Account> account;
  if (type == "FB" && !Field(form, "fbid").empty()) {
    account = store_.FindFacebook(Field(form, "fbid"));
  } else if (type == "guest" && !Field(form, "deviceId").empty()) {
    account = store_.FindGuest(Field(form, "deviceId"));
  } else {
    return Reply{400, json{{"status", "error"}, {"errorMessage", "No account named"}}.dump()};
  }
  if (!account) {
    // A save before any login makes the account, as a login would.
    Account created = NewAccount(form);
    created.gameData = data;
    if (!store_.AddAccount(created, now)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
    return Reply{200, SaveAnswerJson(created), Reply::Seal::Plain};
  }
  // Replaces the whole stored record; unlike Login, a save wins over what the store holds.
  if (!store_.SetGameData(account->uniqueId, data, now)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, SaveAnswerJson(*account), Reply::Seal::Plain};
}

Reply BackendService::Remove(const Fields& form) {
  const std::string uniqueId = Field(form, "uniqueId");
  if (!store_.FindByUniqueId(uniqueId)) return Error("User not found", Reply::Seal::File);
  if (!store_.DeleteAccount(uniqueId)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, json{{"status", "Success"}, {"message", "User deleted"}}.dump(), Reply::Seal::File};
}

// Reports in data.success whether the receipt is genuine and belongs to this account. A refused
// receipt is still a "Success" answer with success false; an error means that the user is unknown.
Reply BackendService::VerifyPurchase(const Fields& form, std::int64_t now) {
  const std::string uniqueId = Field(form, "uniqueId");
  if (!store_.FindByUniqueId(uniqueId)) return Error("User not found", Reply::Seal::File);
  const json purchase = ParseObject(Field(form, "gameData"));
  const std::string productId = Str(purchase, "PurchaseStoreSpecificID");
  const json details = purchase.contains("PurchaseDetails") ? purchase["PurchaseDetails"] : json::object();
  const std::string transaction = Str(details, "TransactionID");
  const std::string key = settings_.purchaseKey ? settings_.purchaseKey() : std::string();
  bool genuine = GenuineReceipt(key, productId, details);
  if (genuine) {
    // A receipt counts for the account it was first verified for (asking again after a lost
    // answer is fine); another account cannot spend it.
    auto owner = store_.TransactionOwner(transaction);
    if (owner && *owner != uniqueId) genuine = false;
    // When another account owns the transaction, `owner` is set, so nothing is added. The claim is
    // stored before success is reported; if storing fails, the answer is 500 and not a grant.
    if (!owner && !store_.AddTransaction(transaction, uniqueId, productId, now))
      return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  }
  return Reply{200, json{{"status", "Success"}, {"data", {{"success", genuine}}}}.dump(), Reply::Seal::File};
}

// The second at which tournament 0 began: from memory, else from the store, else `now`, which
// makes the first tournament request the start.
std::int64_t BackendService::Epoch(std::int64_t now) {
  if (epoch_) return *epoch_;
  if (auto stored = store_.Meta(kEpochKey)) {
    std::int64_t value = 0;
    auto [p, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), value);
    // The whole text must be a number; anything else is treated as no epoch and replaced by `now`.
    if (ec == std::errc() && p == stored->data() + stored->size()) return *(epoch_ = value);
  }
  // Remembered only once it is stored. After a failed write this request counts from its own time,
  // and the next one tries again.
  if (store_.SetMeta(kEpochKey, std::to_string(now))) epoch_ = now;
  return now;
}

// The running tournament's number, from 0. With a length of 604800 seconds, 1500000 seconds after
// the epoch is tournament 2. A clock behind the epoch gives 0, not a negative number. The length
// is not stored with the epoch, so changing it renumbers the tournaments.
std::int64_t BackendService::TournamentAt(std::int64_t now) {
  const std::int64_t elapsed = now - Epoch(now);
  return elapsed <= 0 ? 0 : elapsed / settings_.tournamentLength;
}

// Builds the answer for tournament `t`: stored entries and computer rows are ranked together, cut
// to the row limit and wrapped in the tournament and leaderboard records. `userId` is the player
// who must stay visible; `completed` only sets IsLeaderboardCompleted.
std::string BackendService::BoardJson(std::int64_t t, std::int64_t now, const std::string& userId, bool completed) {
  const std::int64_t length = settings_.tournamentLength;
  const std::int64_t start = Epoch(now) + t * length;
  const std::int64_t end = start + length;
  const bool active = now < end;
  // The part of the tournament that has passed, held at 1 after its end and at 0 if the clock is
  // before its start.
  const double progress =
      std::clamp(static_cast<double>(std::min(now, end) - start) / static_cast<double>(length), 0.0, 1.0);

  std::vector<Row> rows;
  for (auto& e : store_.Entries(t)) rows.push_back(Row{e.userId, e.userName, e.score, e.rewardCollected, e.updatedAt});
  for (int i = 0; i < settings_.computerPlayers; ++i) {
    // The seed depends only on the tournament and the row, so each request finds the same computer
    // players with the same final scores, and nothing needs storing.
    const std::uint64_t seed = Mix(static_cast<std::uint64_t>(t) * 1000003ULL + static_cast<std::uint64_t>(i));
    // Final scores run from 3 to 92. The row shows the share reached so far: a final 41 at a
    // quarter of the time gives floor(10.25) = 10, so scores climb steadily and never drop while
    // time moves forward.
    const double finalScore = static_cast<double>(3 + seed % 90);
    const std::size_t name = static_cast<std::size_t>((seed >> 20) % std::size(kComputerNames));
    rows.push_back(Row{"cpu-" + std::to_string(t) + "-" + std::to_string(i),
                       std::string(kComputerNames[name]) + " " + std::to_string(10 + (seed >> 40) % 90),
                       std::floor(finalScore * progress), true, start, true});
  }
  // Higher scores come first, and a tie goes to the earlier updatedAt, which for computer rows is
  // the tournament's start. The user id settles the rest, so the order does not change between
  // requests.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.updatedAt != b.updatedAt) return a.updatedAt < b.updatedAt;
    return a.userId < b.userId;
  });
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < rows.size() && shown.size() < kMaxBoardRows; ++i) shown.push_back(i);
  auto own = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.userId == userId; });
  // A player ranked below the limit takes the last place shown. The rank comes from the position
  // in the full list, so a player at index 57 is still sent as rank 58.
  if (own != rows.end() && static_cast<std::size_t>(own - rows.begin()) >= kMaxBoardRows)
    shown.back() = static_cast<std::size_t>(own - rows.begin());

  json users = json::array();
  for (std::size_t i : shown) {
    const Row& r = rows[i];
    // Other players' account keys never leave the backend.
    users.push_back(json{{"userId", r.userId},
                         {"uniqueId", ""},
                         {"score", r.score},
                         {"userName", r.userName},
                         {"userRank", static_cast<int>(i + 1)},
                         {"textIndex", 0},
                         {"buddy", json::array()},
                         {"updatedAt", IsoTime(r.updatedAt)},
                         {"isRewardCollected", r.rewardCollected},
                         {"_id", "entry-" + std::to_string(t) + "-" + r.userId},
                         {"isRobot", r.computer ? 1 : 0},
                         {"ImageURL", ""}});
  }
  // Ids and numbers sent out count from 1, while `t` and the store count from 0.
  const std::string id = "tournament-" + std::to_string(t + 1);
  json tournament{{"_id", id},
                  {"tournamentName", kTournamentName},
                  {"jobId", ""},
                  {"totalTime", length},
                  {"status", active ? "running" : "ended"},
                  {"tournamentsNo", t + 1},
                  {"startDate", IsoTime(start)},
                  {"endDate", IsoTime(end)},
                  {"isActive", active},
                  {"createdAt", IsoTime(start)},
                  {"updatedAt", IsoTime(now)}};
  json board{{"_id", "board-" + std::to_string(t + 1)},
             {"ap", 0},
             {"tournamentId", id},
             {"eventId", id},
             {"users", users},
             {"leaderboardId", "board-" + std::to_string(t + 1)},
             {"isActive", active},
             {"endDate", IsoTime(end)},
             {"createdAt", IsoTime(start)},
             {"updatedAt", IsoTime(now)},
             {"IsLeaderboardCompleted", completed},
             {"msg", ""}};
  // The seconds left, and 0 once the tournament has ended.
  json data{{"tournament", tournament}, {"timeDifferenceInSeconds", active ? end - now : 0}, {"getLeaderBoard", board}};
  return json{{"status", "Success"}, {"data", data}, {"date", IsoTime(now)}}.dump();
}

// Serves both viewing the board and collecting a reward. Asking while no ended tournament is
// waiting enters the player in the current one, even when the form says "true".
Reply BackendService::Tournament(const Fields& form, std::int64_t now) {
  const std::string userId = Field(form, "userId");
  if (!store_.FindById(userId)) return Error("User not found", Reply::Seal::Tournament);
  const bool collecting = Field(form, "isRewardCollected") == "true";
  const std::int64_t current = TournamentAt(now);
  // An ended tournament the player took part in is answered until its reward is collected.
  if (auto ended = store_.Uncollected(userId, current)) {
    bool completed = false;
    if (collecting) {
      // Marked before the board is built, because BoardJson reads the entries again and should
      // show the reward as collected.
      if (!store_.SetRewardCollected(*ended, userId)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
      completed = true;
    }
    return Reply{200, BoardJson(*ended, now, userId, completed), Reply::Seal::Tournament};
  }
  if (!store_.Enter(current, userId, now)) return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, BoardJson(current, now, userId, false), Reply::Seal::Tournament};
}

// Adds the stars of one win to the running tournament, chosen by the server's clock and not by the
// form.
Reply BackendService::Score(const Fields& form, std::int64_t now) {
  const std::string userId = Field(form, "userId");
  if (!store_.FindById(userId)) return Error("User not found", Reply::Seal::Tournament);
  const std::string text = Field(form, "score");
  long score = -1;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
  // The whole text must be a plain integer from 0 to kMaxScore: "3" passes, while "", "+3", "3.0",
  // "-1" and "101" are refused.
  if (ec != std::errc() || p != text.data() + text.size() || score < 0 || score > kMaxScore)
    return Error("score is not a star count", Reply::Seal::Tournament);
  if (!store_.AddScore(TournamentAt(now), userId, static_cast<double>(score), now))
    return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, json{{"status", "Success"}}.dump(), Reply::Seal::Tournament};
}

// Queues the form as a JSON object of text values. uniqueId is left out because it is passed to
// the store on its own. If a field is repeated, the last value is kept here, whereas Field returns
// the first.
Reply BackendService::Event(const std::string& queue, const Fields& form, std::int64_t now) {
  const std::string uniqueId = Field(form, "uniqueId");
  if (!store_.FindByUniqueId(uniqueId)) return Error("User not found", Reply::Seal::Plain);
  json payload = json::object();
  for (const auto& [k, v] : form)
    if (k != "uniqueId") payload[k] = v;
  if (!store_.AddEvent(queue, uniqueId, payload.dump(), now))
    return Reply{500, "Internal Server Error", Reply::Seal::Plain};
  return Reply{200, json{{"status", "Success"}}.dump(), Reply::Seal::Plain};
}

}  // namespace server
