// What the client does whatever its transport: the installed client, the form and GET entry
// points and the URL check.
#include "engine/net/HttpClient.h"

#include "engine/net/HttpPollSystem.h"
#include "engine/net/HttpRules.h"
#include "engine/net/UrlEncode.h"

namespace engine {
namespace {
HttpClient* gInstalled = nullptr;
}  // namespace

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

HttpClient& HttpClient::Current() {
  HttpPollSystem::EnsureInstalled();
  if (gInstalled) return *gInstalled;
  static HttpClient fallback;
  return fallback;
}

void HttpClient::SetCurrent(HttpClient* client) { gInstalled = client; }

}  // namespace engine
