#pragma once
// The game's backend (the service of fennick-backend, server/BackendService) on a real HTTP
// server on 127.0.0.1 at a free port, served from a background thread, with its SQLite store in
// memory or in a given file. On top of the service it records every request, can be switched to
// fail, answer garbage, answer with the wrong key, cut the answer short, dribble it out slowly,
// delay, or never answer, and lets a test force a few verdicts (login refused, purchase verdict,
// deletion status, tournament data).
//
// Thread safety: every member may be called from the test's thread while the server runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/CipherSettings.h"

namespace testsupport {

class BackendServer {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  struct Request {
    std::string method;  // "POST", "GET"
    std::string path;    // "/users/login"
    Fields fields;       // the URL-encoded body's fields in the order sent
    Fields headers;      // every header received, sorted by name
    std::string body;    // raw body
    // Value of the first field / header (header names compared case-insensitively).
    std::optional<std::string> Field(const std::string& name) const;
    std::optional<std::string> Header(const std::string& name) const;
    std::vector<std::string> FieldNames() const;
  };

  // What a handler answers: status and body (already encrypted when it should be).
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
  };

  // A user as the backend stores it.
  struct User {
    std::string uniqueId;
    std::string id;  // "_id"
    std::string referCode;
    std::string userName;
    std::string deviceId;
    std::string gameData;  // JSON text of the saved record, "" when none
  };

  enum class Mode {
    Normal,
    Fail,      // every request gets 500 "Internal Server Error"
    Garbage,   // 200 with a body that is neither Base64 nor JSON
    WrongKey,  // encrypted answers use another key (plain answers are unchanged)
    Hang,      // requests are held unanswered until the mode changes or the server stops
    Truncated,  // the normal answer cut to its first half
    SlowDrip,   // the normal answer, 8 bytes every 100 ms (real time)
  };

  // Starts listening at once (port chosen by the system). `cipher` encrypts the answers; the
  // shipped settings by default. The store is kept in memory.
  explicit BackendServer(engine::CipherSettings cipher = engine::CipherSettings::Shipped());
  // The same with the store in `dbFile` (kept when the server stops, as the program's is) and
  // `computerPlayers` on each tournament board.
  explicit BackendServer(const std::filesystem::path& dbFile,
                         engine::CipherSettings cipher = engine::CipherSettings::Shipped(), int computerPlayers = 24);
  // Stops promptly, also with hanging requests.
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  bool IsRunning() const;
  int Port() const;
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  std::string Url(const std::string& path) const { return BaseUrl() + path; }
  void Stop();

  // Switches (take effect for requests that arrive afterwards; Hang also releases held ones
  // when switched off).
  void SetMode(Mode mode);
  Mode GetMode() const;
  // Delay before each answer (real time); held requests are released by Stop.
  void SetDelay(std::chrono::milliseconds delay);
  // Login answers "status":"error" with this "errorMessage" while set.
  void SetLoginRefused(std::optional<std::string> errorMessage);
  // Forces "data"."success" of purchase answers and their "status" (for a known user). Until
  // either is set the receipt is checked against the local purchase service's signing key
  // (SetPurchaseKeyFile; by default "purchase-key" in the current data folder).
  void SetPurchaseGenuine(bool genuine);
  void SetPurchaseStatus(const std::string& status);
  void SetPurchaseKeyFile(const std::filesystem::path& keyFile);
  // The clock of tournaments (seconds since the epoch); the system clock by default.
  void SetClock(std::function<std::int64_t()> clock);
  // Events the queues delivered ("game", "analytics").
  std::size_t EventCount(const std::string& queue) const;
  // "status" of deletion answers ("Success" by default).
  void SetDeleteStatus(const std::string& status);
  // Forces the "data" object of tournament answers (a JSON text) instead of the backend's own
  // tournaments.
  void SetTournamentData(const std::string& dataJson);
  // Replaces the answer of one path entirely (mode switches still apply first).
  void SetHandler(const std::string& path, std::function<Answer(const Request&)> handler);
  void ClearHandler(const std::string& path);

  // Users known to the server.
  void AddUser(const User& user);
  std::optional<User> FindUserByDevice(const std::string& deviceId) const;
  std::optional<User> FindUserByUniqueId(const std::string& uniqueId) const;
  std::size_t UserCount() const;

  // Every request received, in arrival order (also those answered by a switch).
  std::vector<Request> Requests() const;
  std::vector<Request> RequestsTo(const std::string& path) const;
  std::size_t RequestCount() const;
  std::size_t RequestCount(const std::string& path) const;
  void ClearRequests();
  // Blocks the test's thread until `count` requests arrived or `timeout` passed.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  // The cipher's encryption of `plain` (what the server sends for encrypted answers), and the
  // tournament cipher's.
  std::string Encrypt(const std::string& plain) const;
  std::string EncryptTournament(const std::string& plain) const;

  // Login and save answers as the real backend sends them, before encryption (for tests that
  // build an answer by hand).
  static std::string LoginAnswerJson(const User& user, bool isNewUser);
  static std::string SaveAnswerJson(const User& user);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
