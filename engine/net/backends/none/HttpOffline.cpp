// HttpClient for programs built without a network transport: nothing is ever sent. A request
// that would be sent ends as a transport error ("no network transport in this program") and its
// callback runs on the next Poll, as when the network is down; refusals are the same as with a
// transport.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRules.h"

namespace engine {

struct HttpTransfer {
  std::weak_ptr<HttpCore> core;
  std::string url;
  std::string body;
  std::string error;
  HttpOutcome outcome = HttpOutcome::InProgress;
  int status = 0;
  std::function<void(HttpRequest&)> onComplete;
};

struct HttpCore {
  std::vector<std::weak_ptr<HttpRequest>> pending;  // finished, callback not yet run
  long timeoutMs = 30000;
  std::string caFile;
  std::size_t started = 0;

  void Finish(HttpRequest& request, HttpOutcome outcome, std::string error) {
    auto& t = *request.t_;
    t.outcome = outcome;
    t.error = std::move(error);
    pending.push_back(request.weak_from_this());
  }
};

namespace {

// scheme "://" [user "@"] host [":" port] [path]: the scheme and the host, false when either is missing.
bool SplitUrl(std::string_view url, std::string& scheme, std::string& host) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  scheme = http_rules::Lower(url.substr(0, colon));
  if (!std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      }))
    return false;
  std::string_view rest = url.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    host = std::string(rest.substr(0, close + 1));
  } else {
    host = std::string(rest.substr(0, rest.find(':')));
  }
  return !host.empty() && host.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string http_rules::CheckUrlParts(const std::string& url, bool& loopback) {
  loopback = false;
  std::string scheme, host;
  if (!SplitUrl(url, scheme, host)) return "malformed URL";
  loopback = http_rules::IsLoopbackHost(host);
  return http_rules::CheckScheme(scheme, loopback);
}

HttpRequest::HttpRequest(Key, std::string url) : t_(std::make_unique<HttpTransfer>()) { t_->url = std::move(url); }
HttpRequest::~HttpRequest() = default;
bool HttpRequest::IsDone() const { return t_->outcome != HttpOutcome::InProgress; }
void HttpRequest::Abort() {}  // a request here is done from the start
bool HttpRequest::Succeeded() const { return t_->outcome == HttpOutcome::Success; }
HttpOutcome HttpRequest::Outcome() const { return t_->outcome; }
int HttpRequest::Status() const { return t_->status; }
const std::string& HttpRequest::Error() const { return t_->error; }
const std::string& HttpRequest::Body() const { return t_->body; }
const std::string& HttpRequest::Url() const { return t_->url; }

void HttpRequest::SetOnComplete(std::function<void(HttpRequest&)> callback) {
  t_->onComplete = std::move(callback);
  if (!IsDone() || !t_->onComplete) return;
  auto core = t_->core.lock();
  if (!core) return;
  auto self = weak_from_this();
  for (const auto& w : core->pending)
    if (!w.owner_before(self) && !self.owner_before(w)) return;  // already queued
  core->pending.push_back(self);
}

HttpClient::HttpClient() : core_(std::make_shared<HttpCore>()) {}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool, std::string, const HttpFields& headers) {
  ++core_->started;
  auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, url);
  request->t_->core = core_;
  bool loopback = false;
  std::string why = http_rules::CheckUrlParts(url, loopback);
  if (why.empty()) why = http_rules::CheckHeaders(headers);
  if (!why.empty()) {
    Log::Warning("HTTP request refused: " + why);
    core_->Finish(*request, HttpOutcome::Refused, why);
  } else {
    core_->Finish(*request, HttpOutcome::TransportError, "no network transport in this program");
  }
  return request;
}

void HttpClient::Poll() {
  auto core = core_;
  // Callbacks may start, abort or drop requests; work on a snapshot.
  auto due = std::move(core->pending);
  core->pending.clear();
  for (auto& weak : due) {
    auto request = weak.lock();
    if (!request) continue;
    auto callback = std::move(request->t_->onComplete);
    request->t_->onComplete = nullptr;
    if (callback) callback(*request);
  }
}

std::size_t HttpClient::ActiveCount() const { return 0; }
std::size_t HttpClient::RequestCount() const { return core_->started; }

void HttpClient::SetTransportTimeout(std::chrono::milliseconds timeout) {
  core_->timeoutMs =
      timeout.count() > 0 ? static_cast<long>(timeout.count()) : static_cast<long>(kDefaultTimeout.count());
}

std::chrono::milliseconds HttpClient::TransportTimeout() const { return std::chrono::milliseconds(core_->timeoutMs); }
void HttpClient::SetCaFile(const std::string& path) { core_->caFile = path; }
const std::string& HttpClient::CaFile() const { return core_->caFile; }


}  // namespace engine
