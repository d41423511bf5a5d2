#include "support/BackendServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace testsupport {

namespace {
using json = nlohmann::ordered_json;

constexpr const char* kGarbage = "%%% not an answer %%%";
// 32 bytes, differs from any key the game ships.
constexpr const char* kWrongKey = "0123456789abcdef0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

BackendServer::Fields ParseForm(std::string_view body) {
  BackendServer::Fields out;
  while (!body.empty()) {
    auto amp = body.find('&');
    auto pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(FormDecode(pair), "");
    else
      out.emplace_back(FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
  }
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

json ParseObject(const std::string& text) {
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return json::object();
  return j;
}

constexpr const char* kDefaultTournament = R"({
  "tournament": {"_id": "t-local-1", "tournamentName": "STAR RUSH", "isActive": true},
  "timeDifferenceInSeconds": 86400,
  "getLeaderBoard": {"users": [], "IsLeaderboardCompleted": false}
})";
}  // namespace

std::optional<std::string> BackendServer::Request::Field(const std::string& name) const {
  for (const auto& [k, v] : fields)
    if (k == name) return v;
  return std::nullopt;
}

std::optional<std::string> BackendServer::Request::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (SameText(k, name)) return v;
  return std::nullopt;
}

std::vector<std::string> BackendServer::Request::FieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : fields) out.push_back(f.first);
  return out;
}

struct BackendServer::Impl {
  engine::CipherSettings cipher;
  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::atomic<bool> running{false};
  std::atomic<bool> loopEnded{false};

  mutable std::mutex mutex;
  mutable std::condition_variable changed;  // mode, stop, new requests
  bool stopping = false;
  Mode mode = Mode::Normal;
  std::chrono::milliseconds delay{0};
  std::optional<std::string> loginRefused;
  bool purchaseGenuine = true;
  std::string purchaseStatus = "Success";
  std::string deleteStatus = "Success";
  std::string tournamentData = kDefaultTournament;
  std::map<std::string, std::function<Answer(const Request&)>> handlers;
  std::vector<User> users;
  std::vector<Request> requests;
  std::mt19937_64 rng{20240229};

  std::string RandomHex(int n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) s += kHex[rng() % 16];
    return s;
  }

  User NewUser(const std::string& deviceId, const std::string& userName) {
    User u;
    std::string h = RandomHex(32);
    u.uniqueId =
        h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20, 12);
    u.id = RandomHex(24);
    static constexpr char kCode[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 6; ++i) u.referCode += kCode[rng() % 32];
    u.userName = userName.empty() ? "Guest" : userName;
    u.deviceId = deviceId;
    return u;
  }

  // The login identity of a form: "fb:<fbid>" for Facebook, the device id otherwise.
  static std::string LoginKey(const Request& r) {
    if (r.Field("loginType").value_or("") == "FB") return "fb:" + r.Field("fbid").value_or("");
    return r.Field("deviceId").value_or("");
  }

  User* FindByKey(const std::string& key) {
    for (auto& u : users)
      if (u.deviceId == key) return &u;
    return nullptr;
  }
  User* FindByUniqueId(const std::string& id) {
    for (auto& u : users)
      if (!id.empty() && u.uniqueId == id) return &u;
    return nullptr;
  }

  std::string Encrypt(const std::string& plain, bool tournament, Mode m) const {
    if (m == Mode::WrongKey) return engine::Cipher(kWrongKey, cipher.iv).Encrypt(plain);
    return tournament ? cipher.TournamentCipher().Encrypt(plain) : cipher.FileCipher().Encrypt(plain);
  }

  // Builds the answer of a request in Normal (or WrongKey) mode. Called with the lock held.
  Answer Handle(const Request& r, Mode m) {
    auto enc = [&](const json& j, bool tournament = false) {
      return Answer{200, Encrypt(j.dump(), tournament, m), "text/plain"};
    };
    auto plain = [](const json& j) { return Answer{200, j.dump(), "application/json"}; };

    if (r.path == "/users/login") {
      if (loginRefused) return enc(json{{"status", "error"}, {"errorMessage", *loginRefused}});
      std::string key = LoginKey(r);
      User* u = FindByKey(key);
      bool isNew = u == nullptr;
      if (isNew) {
        users.push_back(NewUser(key, r.Field("userName").value_or("")));
        u = &users.back();
        u->gameData = r.Field("gameData").value_or("");
      }
      return enc(ParseObject(LoginAnswerJson(*u, isNew)));
    }
    if (r.path == "/users/updateUserData") {
      std::string key = LoginKey(r);
      User* u = FindByKey(key);
      if (!u) {
        users.push_back(NewUser(key, r.Field("userName").value_or("")));
        u = &users.back();
      }
      if (auto data = r.Field("gameData")) u->gameData = *data;
      return plain(ParseObject(SaveAnswerJson(*u)));
    }
    if (r.path == "/users/removeUser") {
      std::string id = r.Field("uniqueId").value_or("");
      User* u = FindByUniqueId(id);
      if (deleteStatus != "Success") return enc(json{{"status", deleteStatus}, {"errorMessage", "Deletion refused"}});
      if (!u) return enc(json{{"status", "error"}, {"errorMessage", "User not found"}});
      users.erase(users.begin() + (u - users.data()));
      return enc(json{{"status", "Success"}, {"message", "User deleted"}});
    }
    if (r.path == "/analytics/purchaseHistory") {
      if (r.Field("isverify")) {
        bool known = FindByUniqueId(r.Field("uniqueId").value_or("")) != nullptr;
        bool ok = known && purchaseGenuine;
        return enc(json{{"status", known ? purchaseStatus : std::string("error")}, {"data", {{"success", ok}}}});
      }
      if (r.Field("isRewardCollected")) {
        json data = ParseObject(tournamentData);
        return enc(json{{"status", "Success"}, {"data", data}, {"date", "2024-01-01T00:00:00.000Z"}}, true);
      }
      if (r.Field("score")) return enc(json{{"status", "Success"}}, true);
      return plain(json{{"status", "Success"}});
    }
    if (r.path == "/analytics/analyticsData") return plain(json{{"status", "Success"}});
    return Answer{404, "Not Found", "text/plain"};
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    r.fields = ParseForm(req.body);
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);

    std::unique_lock lock(mutex);
    requests.push_back(r);
    changed.notify_all();
    if (delay.count() > 0) {
      auto until = std::chrono::steady_clock::now() + delay;
      changed.wait_until(lock, until, [&] { return stopping; });
    }
    changed.wait(lock, [&] { return stopping || mode != Mode::Hang; });
    if (stopping) {
      res.status = 503;
      res.set_content("Server stopping", "text/plain");
      return;
    }
    Answer a;
    if (mode == Mode::Fail) {
      a = Answer{500, "Internal Server Error", "text/plain"};
    } else if (mode == Mode::Garbage) {
      a = Answer{200, kGarbage, "text/plain"};
    } else if (auto it = handlers.find(r.path); it != handlers.end()) {
      auto fn = it->second;
      lock.unlock();
      a = fn(r);
      lock.lock();
    } else {
      a = Handle(r, mode);
    }
    res.status = a.status;
    if (mode == Mode::Truncated) a.body.resize(a.body.size() / 2);
    if (mode == Mode::SlowDrip && !a.body.empty()) {
      auto body = std::make_shared<std::string>(std::move(a.body));
      res.set_chunked_content_provider(a.contentType, [this, body](size_t offset, httplib::DataSink& sink) {
        {
          std::unique_lock wait(mutex);
          if (changed.wait_for(wait, std::chrono::milliseconds(100), [&] { return stopping; })) return false;
        }
        const size_t n = std::min<size_t>(8, body->size() - offset);
        sink.write(body->data() + offset, n);
        if (offset + n >= body->size()) sink.done();
        return true;
      });
      return;
    }
    res.set_content(a.body, a.contentType.c_str());
  }
};

BackendServer::BackendServer(engine::CipherSettings cipher) : impl_(std::make_unique<Impl>()) {
  impl_->cipher = std::move(cipher);
  auto& s = impl_->server;
  auto serve = [this](const httplib::Request& req, httplib::Response& res) { impl_->Serve(req, res); };
  s.Post(".*", serve);
  s.Get(".*", serve);
  // One request per connection: no idle keep-alive connection can hold up Stop.
  s.set_keep_alive_max_count(1);
  s.set_read_timeout(std::chrono::seconds(5));
  impl_->port = s.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) return;
  impl_->running = true;
  // The socket listens already; connections made before the loop starts wait in the backlog.
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->loopEnded = true;
  });
}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::IsRunning() const { return impl_->running; }
int BackendServer::Port() const { return impl_->port; }
std::string BackendServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void BackendServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  if (!impl_->thread.joinable()) return;
  // stop() only acts once the accept loop runs: wait for it to start (or to have ended).
  while (!impl_->server.is_running() && !impl_->loopEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server.stop();
  impl_->thread.join();
  impl_->running = false;
}

void BackendServer::SetMode(Mode mode) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->mode = mode;
  }
  impl_->changed.notify_all();
}

BackendServer::Mode BackendServer::GetMode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mode;
}

void BackendServer::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex);
  impl_->delay = delay;
}
void BackendServer::SetLoginRefused(std::optional<std::string> errorMessage) {
  std::lock_guard lock(impl_->mutex);
  impl_->loginRefused = std::move(errorMessage);
}
void BackendServer::SetPurchaseGenuine(bool genuine) {
  std::lock_guard lock(impl_->mutex);
  impl_->purchaseGenuine = genuine;
}
void BackendServer::SetPurchaseStatus(const std::string& status) {
  std::lock_guard lock(impl_->mutex);
  impl_->purchaseStatus = status;
}
void BackendServer::SetDeleteStatus(const std::string& status) {
  std::lock_guard lock(impl_->mutex);
  impl_->deleteStatus = status;
}
void BackendServer::SetTournamentData(const std::string& dataJson) {
  std::lock_guard lock(impl_->mutex);
  impl_->tournamentData = dataJson;
}
void BackendServer::SetHandler(const std::string& path, std::function<Answer(const Request&)> handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[path] = std::move(handler);
}
void BackendServer::ClearHandler(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers.erase(path);
}

void BackendServer::AddUser(const User& user) {
  std::lock_guard lock(impl_->mutex);
  impl_->users.push_back(user);
}
std::optional<BackendServer::User> BackendServer::FindUserByDevice(const std::string& deviceId) const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& u : impl_->users)
    if (u.deviceId == deviceId) return u;
  return std::nullopt;
}
std::optional<BackendServer::User> BackendServer::FindUserByUniqueId(const std::string& uniqueId) const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& u : impl_->users)
    if (u.uniqueId == uniqueId) return u;
  return std::nullopt;
}
std::size_t BackendServer::UserCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->users.size();
}

std::vector<BackendServer::Request> BackendServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}
std::vector<BackendServer::Request> BackendServer::RequestsTo(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<Request> out;
  for (const auto& r : impl_->requests)
    if (r.path == path) out.push_back(r);
  return out;
}
std::size_t BackendServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}
std::size_t BackendServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<std::size_t>(
      std::count_if(impl_->requests.begin(), impl_->requests.end(), [&](const Request& r) { return r.path == path; }));
}
void BackendServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}
bool BackendServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

std::string BackendServer::Encrypt(const std::string& plain) const { return impl_->cipher.FileCipher().Encrypt(plain); }
std::string BackendServer::EncryptTournament(const std::string& plain) const {
  return impl_->cipher.TournamentCipher().Encrypt(plain);
}

std::string BackendServer::LoginAnswerJson(const User& user, bool isNewUser) {
  json data;
  data["uniqueId"] = user.uniqueId;
  data["_id"] = user.id;
  data["referCode"] = user.referCode;
  data["userName"] = user.userName;
  data["isNewUser"] = isNewUser;
  data["gameData"] = ParseObject(user.gameData);
  return json{{"status", "Success"}, {"data", data}}.dump();
}

std::string BackendServer::SaveAnswerJson(const User& user) {
  json data;
  data["uniqueId"] = user.uniqueId;
  data["_id"] = user.id;
  data["referCode"] = user.referCode;
  data["userName"] = user.userName;
  return json{{"status", "Success"}, {"data", data}}.dump();
}

}  // namespace testsupport
