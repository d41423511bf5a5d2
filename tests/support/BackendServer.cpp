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

#include "server/BackendService.h"
#include "server/SqliteBackendStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace testsupport {

namespace {
using json = nlohmann::ordered_json;

constexpr const char* kGarbage = "%%% not an answer %%%";
// 32 bytes, differs from any key the game ships.
constexpr const char* kWrongKey = "0123456789abcdef0123456789abcdef";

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
  std::optional<bool> purchaseGenuine;
  std::optional<std::string> purchaseStatus;
  std::string deleteStatus = "Success";
  std::optional<std::string> tournamentData;
  std::map<std::string, std::function<Answer(const Request&)>> handlers;
  std::vector<Request> requests;

  // Settings the service reads while it answers (under their own lock: the service runs with
  // `mutex` held).
  mutable std::mutex settingsMutex;
  std::optional<std::filesystem::path> purchaseKeyFile;
  std::function<std::int64_t()> clock;

  std::unique_ptr<server::SqliteBackendStore> store;
  std::unique_ptr<server::BackendService> service;

  void MakeService(const std::filesystem::path& dbFile, int computerPlayers) {
    store = std::make_unique<server::SqliteBackendStore>(dbFile);
    server::ServiceSettings settings;
    settings.computerPlayers = computerPlayers;
    settings.clock = [this] {
      std::lock_guard lock(settingsMutex);
      return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
    };
    settings.purchaseKey = [this] {
      std::filesystem::path file;
      {
        std::lock_guard lock(settingsMutex);
        file = purchaseKeyFile.value_or(engine::DataFolder::Path() / "purchase-key");
      }
      auto text = engine::Files::ReadAll(file);
      return text && text->size() == 64 ? *text : std::string();
    };
    service = std::make_unique<server::BackendService>(*store, settings);
  }

  std::string Encrypt(const std::string& plain, bool tournament, Mode m) const {
    if (m == Mode::WrongKey) return engine::Cipher(kWrongKey, cipher.iv).Encrypt(plain);
    return tournament ? cipher.TournamentCipher().Encrypt(plain) : cipher.FileCipher().Encrypt(plain);
  }

  // Builds the answer of a request in Normal (or WrongKey) mode: a forced verdict, else the
  // service's. Called with the lock held.
  Answer Handle(const Request& r, Mode m) {
    auto enc = [&](const json& j, bool tournament = false) {
      return Answer{200, Encrypt(j.dump(), tournament, m), "text/plain"};
    };
    if (r.path == "/users/login" && loginRefused)
      return enc(json{{"status", "error"}, {"errorMessage", *loginRefused}});
    if (r.path == "/users/removeUser" && deleteStatus != "Success")
      return enc(json{{"status", deleteStatus}, {"errorMessage", "Deletion refused"}});
    if (r.path == "/analytics/purchaseHistory") {
      if (r.Field("isverify") && (purchaseGenuine || purchaseStatus)) {
        bool known = store->FindByUniqueId(r.Field("uniqueId").value_or("")).has_value();
        bool ok = known && purchaseGenuine.value_or(true);
        std::string status = known ? purchaseStatus.value_or("Success") : std::string("error");
        return enc(json{{"status", status}, {"data", {{"success", ok}}}});
      }
      if (r.Field("isRewardCollected") && tournamentData) {
        json data = ParseObject(*tournamentData);
        return enc(json{{"status", "Success"}, {"data", data}, {"date", "2024-01-01T00:00:00.000Z"}}, true);
      }
    }
    server::Reply reply = service->Handle(r.path, r.fields);
    std::string body;
    if (reply.seal == server::Reply::Seal::Plain)
      body = reply.text;
    else
      body = Encrypt(reply.text, reply.seal == server::Reply::Seal::Tournament, m);
    return Answer{reply.status, body, server::BackendService::ContentType(reply)};
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    r.body = req.body;
    r.fields = server::BackendService::ParseForm(req.body);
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

BackendServer::BackendServer(engine::CipherSettings cipher) : BackendServer(std::filesystem::path(), std::move(cipher)) {}

BackendServer::BackendServer(const std::filesystem::path& dbFile, engine::CipherSettings cipher, int computerPlayers)
    : impl_(std::make_unique<Impl>()) {
  impl_->cipher = std::move(cipher);
  impl_->MakeService(dbFile, computerPlayers);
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
void BackendServer::SetPurchaseKeyFile(const std::filesystem::path& keyFile) {
  std::lock_guard lock(impl_->settingsMutex);
  impl_->purchaseKeyFile = keyFile;
}
void BackendServer::SetClock(std::function<std::int64_t()> clock) {
  std::lock_guard lock(impl_->settingsMutex);
  impl_->clock = std::move(clock);
}
std::size_t BackendServer::EventCount(const std::string& queue) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->store->EventCount(queue);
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

namespace {
BackendServer::User FromAccount(const server::Account& a) {
  return BackendServer::User{a.uniqueId, a.id, a.referCode, a.userName,
                             a.facebookId.empty() ? a.deviceId : "fb:" + a.facebookId, a.gameData};
}
}  // namespace

void BackendServer::AddUser(const User& user) {
  std::lock_guard lock(impl_->mutex);
  server::Account a{user.uniqueId, user.id, user.referCode, user.userName, user.deviceId, "", user.gameData};
  if (user.deviceId.rfind("fb:", 0) == 0) {
    a.facebookId = user.deviceId.substr(3);
    a.deviceId.clear();
  }
  impl_->store->AddAccount(a, 0);
}
std::optional<BackendServer::User> BackendServer::FindUserByDevice(const std::string& deviceId) const {
  std::lock_guard lock(impl_->mutex);
  auto a = deviceId.rfind("fb:", 0) == 0 ? impl_->store->FindFacebook(deviceId.substr(3))
                                         : impl_->store->FindGuest(deviceId);
  if (!a) return std::nullopt;
  return FromAccount(*a);
}
std::optional<BackendServer::User> BackendServer::FindUserByUniqueId(const std::string& uniqueId) const {
  std::lock_guard lock(impl_->mutex);
  auto a = impl_->store->FindByUniqueId(uniqueId);
  if (!a) return std::nullopt;
  return FromAccount(*a);
}
std::size_t BackendServer::UserCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->store->AccountCount();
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
  return server::BackendService::LoginAnswerJson(
      server::Account{user.uniqueId, user.id, user.referCode, user.userName, user.deviceId, "", user.gameData},
      isNewUser);
}

std::string BackendServer::SaveAnswerJson(const User& user) {
  return server::BackendService::SaveAnswerJson(
      server::Account{user.uniqueId, user.id, user.referCode, user.userName, user.deviceId, "", user.gameData});
}

}  // namespace testsupport
