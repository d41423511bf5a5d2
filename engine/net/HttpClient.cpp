// What the client and its requests do whatever the transport: the installed client, the form and
// GET entry points, the URL check, the settings, the request's results and the callback queue.
#include "engine/net/HttpClient.h"

#include "engine/net/HttpPollSystem.h"
#include "engine/net/HttpRules.h"
#include "engine/net/HttpState.h"
#include "engine/net/UrlEncode.h"

namespace engine {
namespace {
// The client set through SetCurrent. It is not owned here; null makes Current() use the built-in
// client.
HttpClient* gInstalled = nullptr;
}  // namespace

// Clears the installed pointer only when it names this client, so destroying another client leaves
// the installed one in place and Current() never returns a destroyed client.
HttpClient::~HttpClient() {
  if (gInstalled == this) gInstalled = nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpFields& fields,
                                                  const HttpFields& headers) {
  return Start(url, true, FormEncode(fields), headers);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpFields& headers) {
  return Start(url, false, {}, headers);
}

std::string HttpClient::CheckUrl(const std::string& url, bool* loopback) {
  bool isLoopback = false;
  std::string why = http_rules::CheckUrlParts(url, isLoopback);
  if (loopback) *loopback = isLoopback;
  return why;
}

// Asks for the poll system on each call, not just the first, so an engine created after the first
// use still gets one. The built-in client is constructed only when nothing is installed at the
// time of a call.
HttpClient& HttpClient::Current() {
  HttpPollSystem::EnsureInstalled();
  if (gInstalled) return *gInstalled;
  static HttpClient fallback;
  return fallback;
}

void HttpClient::SetCurrent(HttpClient* client) { gInstalled = client; }

std::size_t HttpClient::RequestCount() const { return StateOf(*core_).started; }

void HttpClient::SetTransportTimeout(std::chrono::milliseconds timeout) {
  // The stored value is always positive: 1500 ms is kept as 1500, while 0 or -5 becomes 30000.
  StateOf(*core_).timeoutMs =
      timeout.count() > 0 ? static_cast<long>(timeout.count()) : static_cast<long>(kDefaultTimeout.count());
}

std::chrono::milliseconds HttpClient::TransportTimeout() const {
  return std::chrono::milliseconds(StateOf(*core_).timeoutMs);
}

void HttpClient::SetCaFile(const std::string& path) { StateOf(*core_).caFile = path; }

const std::string& HttpClient::CaFile() const { return StateOf(*core_).caFile; }

bool HttpRequest::IsDone() const { return StateOf(*this).outcome != HttpOutcome::InProgress; }
bool HttpRequest::Succeeded() const { return StateOf(*this).outcome == HttpOutcome::Success; }
HttpOutcome HttpRequest::Outcome() const { return StateOf(*this).outcome; }
int HttpRequest::Status() const { return StateOf(*this).status; }
const std::string& HttpRequest::Error() const { return StateOf(*this).error; }
const std::string& HttpRequest::Body() const { return StateOf(*this).body; }
const std::string& HttpRequest::Url() const { return StateOf(*this).url; }

// Before the end of the request this only stores the callback, because FinishRequest does the
// queueing. On a finished request it must queue the request itself, unless the callback is empty
// or the client is gone.
void HttpRequest::SetOnComplete(std::function<void(HttpRequest&)> callback) {
  HttpTransferState& t = StateOf(*this);
  t.onComplete = std::move(callback);
  if (!IsDone() || !t.onComplete) return;
  auto core = t.core.lock();
  if (!core) return;
  std::vector<std::weak_ptr<HttpRequest>>& pending = StateOf(*core).pending;
  auto self = weak_from_this();
  // Two weak pointers of which neither orders before the other share one control block, which also
  // works for expired entries. One entry per request is enough: setting a second callback before
  // the next poll simply replaces the first.
  for (const auto& w : pending)
    if (!w.owner_before(self) && !self.owner_before(w)) return;  // already queued
  pending.push_back(self);
}

// Queues the request even when it has no callback yet, so one set before the next poll still runs
// then. The entry is weak, so the queue does not keep a dropped request alive.
void FinishRequest(HttpCoreState& core, HttpRequest& request, HttpOutcome outcome, std::string error) {
  HttpTransferState& t = StateOf(request);
  t.outcome = outcome;
  t.error = std::move(error);
  core.pending.push_back(request.weak_from_this());
}

void RunDueCallbacks(HttpCoreState& core) {
  // Callbacks may start, abort or drop requests; work on a snapshot.
  auto due = std::move(core.pending);
  // A moved-from vector has an unspecified content, so it is emptied explicitly before callbacks
  // add entries for the next poll.
  core.pending.clear();
  for (auto& weak : due) {
    // The locked pointer keeps the request alive while its callback runs, even if the callback
    // drops the last other handle.
    auto request = weak.lock();
    if (!request) continue;
    HttpTransferState& t = StateOf(*request);
    // Taken out before the call so that it runs once, and so that the callback may set a
    // successor, which is queued for the following poll.
    auto callback = std::move(t.onComplete);
    t.onComplete = nullptr;
    if (callback) callback(*request);
  }
}

}  // namespace engine
