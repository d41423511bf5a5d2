/*
 * Carries out requests over one curl multi handle per client. Start checks the URL and headers,
 * sets up an easy handle and attaches it; Poll advances the attached transfers, turns each
 * completion into an outcome through Finish, and then runs the queued callbacks. Refusals go
 * through Finish as well, so their callbacks also wait for a poll. The active list holds raw
 * pointers, so a request must pass through Release before it is destroyed.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/HttpRules.h"
#include "engine/net/backends/curl/HttpTransfer.h"

namespace engine {

// curl's own parse of the URL, so that what is checked is what curl would request.
std::string http_rules::CheckUrlParts(const std::string& url, bool& loopback) {
  loopback = false;
  CURLU* u = curl_url();
  if (!u) return "cannot parse the URL";
  std::string why;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
      curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
    why = "malformed URL";
  } else {
    loopback = http_rules::IsLoopbackHost(host);
    why = http_rules::CheckScheme(http_rules::Lower(scheme), loopback);
  }
  // Either string is still null when parsing stopped early, which curl_free accepts.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  return why;
}

namespace {

// Returning fewer bytes than were offered makes curl fail the transfer with a write error; the
// overflow flag lets Poll tell this from other failures. A body of exactly kMaxBodyBytes
// (33554432) is still accepted.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > HttpClient::kMaxBodyBytes) {
    t->overflow = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

// curl's global set-up must come before other curl use and is done once per process, however many
// clients are created.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

HttpCore::HttpCore() {
  GlobalInit();
  multi = curl_multi_init();
  if (!multi) Log::Error("HTTP client: cannot create the transfer set");
}

HttpCore::~HttpCore() {
  // Iterates over a copy, because Release erases each request from the active list.
  auto running = active;
  for (auto* r : running) {
    Release(*r);
    // Set directly instead of through Finish, since no later poll of this core could run a queued
    // callback.
    r->t_->outcome = HttpOutcome::TransportError;
    r->t_->error = "HTTP client closed";
  }
  if (multi) curl_multi_cleanup(multi);
}

void HttpCore::Release(HttpRequest& request) {
  auto& t = *request.t_;
  if (t.easy) {
    // The easy handle has to leave the multi handle before it is cleaned up. The header list is
    // freed after that, because curl uses the caller's list without copying it.
    if (multi) curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
  std::erase(active, &request);
}

void HttpCore::Finish(HttpRequest& request, HttpOutcome outcome, std::string error) {
  auto& t = *request.t_;
  if (t.easy) {
    // The status has to be read before Release frees the easy handle. A request refused before it
    // got one keeps status 0.
    long code = 0;
    if (curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) t.status = static_cast<int>(code);
  }
  Release(request);
  FinishRequest(*this, request, outcome, std::move(error));
}

HttpClient::HttpClient() : core_(std::make_shared<HttpCore>()) {}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, bool post, std::string body,
                                               const HttpFields& headers) {
  // Counted before the checks, so refused requests are included.
  ++core_->started;
  auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, url);
  auto& t = *request->t_;
  t.core = core_;
  // Usable at any stage: Finish releases whatever handle and header list exist by then, and the
  // caller still gets a finished request, not null.
  auto refuse = [&](const std::string& why) {
    Log::Warning("HTTP request refused: " + why);
    core_->Finish(*request, HttpOutcome::Refused, why);
    return request;
  };
  bool loopback = false;
  if (auto why = http_rules::CheckUrlParts(url, loopback); !why.empty()) return refuse(why);
  if (auto why = http_rules::CheckHeaders(headers); !why.empty()) return refuse(why);
  if (!core_->multi) return refuse("the HTTP client is not available");
  t.easy = curl_easy_init();
  if (!t.easy) return refuse("cannot create a transfer");

  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Lets Poll get from a completed easy handle back to its request.
  curl_easy_setopt(e, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // The first URL may be http because CheckUrlParts has already limited that to loopback. Redirect
  // targets do not pass through that check, so they are limited to https here.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!core_->caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, core_->caFile.c_str());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, core_->timeoutMs);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "fennick/1.0");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  // A proxy from the environment must not see loopback traffic.
  if (loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");
  if (post) {
    // curl does not copy POSTFIELDS data, so the body moves into the transfer, which outlives the
    // easy handle.
    t.postBody = std::move(body);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // No "Expect: 100-continue" round trip.
  t.headers = curl_slist_append(t.headers, "Expect:");
  for (const auto& [name, value] : headers) {
    auto line = name + ": " + value;
    // The append returns null on failure and leaves the old list intact, so the pointer is
    // replaced only on success.
    if (auto* list = curl_slist_append(t.headers, line.c_str())) t.headers = list;
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

  if (curl_multi_add_handle(core_->multi, e) != CURLM_OK) return refuse("cannot start the transfer");
  // Listed only once curl has accepted the handle; from here on the request counts as active.
  core_->active.push_back(request.get());
  return request;
}

void HttpClient::Poll() {
  // Holds the core for the whole call, since a callback may destroy the client and with it core_.
  auto core = core_;
  if (core->multi && !core->active.empty()) {
    int running = 0;
    // Does the work that is possible now and returns without waiting for the sockets.
    curl_multi_perform(core->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(core->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpRequest* request = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
      if (!request) continue;
      auto& t = *request->t_;
      // The result and status are copied out first, because Finish frees the easy handle and the
      // message does not outlive its removal.
      CURLcode result = msg->data.result;
      long code = 0;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &code);
      // A completed transfer is judged by status alone: 204 is a success, while 404 ends as
      // HttpError with "HTTP 404".
      if (result == CURLE_OK && code >= 200 && code <= 299) {
        core->Finish(*request, HttpOutcome::Success, {});
      } else if (result == CURLE_OK) {
        core->Finish(*request, HttpOutcome::HttpError, "HTTP " + std::to_string(code));
      } else if (t.overflow) {
        core->Finish(*request, HttpOutcome::TransportError,
                     "answer larger than " + std::to_string(kMaxBodyBytes) + " bytes");
      } else {
        // curl does not fill the error buffer for every failure, so its general text for the code
        // stands in when the buffer is empty.
        std::string text = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(result);
        core->Finish(*request, HttpOutcome::TransportError, text);
      }
    }
  }
  // Runs after the message loop, so no callback can drop or abort a request while curl's messages
  // are being read.
  RunDueCallbacks(*core);
}

std::size_t HttpClient::ActiveCount() const { return core_->active.size(); }

}  // namespace engine
