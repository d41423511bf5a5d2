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
#include "engine/net/HttpState.h"

namespace engine {

struct HttpTransfer : HttpTransferState {};
struct HttpCore : HttpCoreState {};

HttpTransferState& StateOf(const HttpRequest& request) { return *request.t_; }
HttpCoreState& StateOf(HttpCore& core) { return core; }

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
void HttpRequest::Abort() {}  // a request here is done from the start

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
    FinishRequest(*core_, *request, HttpOutcome::Refused, why);
  } else {
    FinishRequest(*core_, *request, HttpOutcome::TransportError, "no network transport in this program");
  }
  return request;
}

void HttpClient::Poll() {
  auto core = core_;  // a callback may drop the client
  RunDueCallbacks(*core);
}

std::size_t HttpClient::ActiveCount() const { return 0; }

}  // namespace engine
