#pragma once
// Non-blocking HTTP client: requests progress only inside Poll(), called once per frame on the
// main thread, which never waits for the network.
//
// TLS peer and host verification are always on. Plain http is allowed only to loopback hosts
// (127.0.0.0/8, localhost, [::1]); any other http URL, and any other scheme, is refused at once.
// Redirects are followed only to https. Every request has a transport time-out as a backstop.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};
  static constexpr std::size_t kMaxBodyBytes = 32u << 20;

  HttpClient();
  // Requests still running end as TransportError ("HTTP client closed"), without callbacks.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POST of the URL-encoded `fields` in their order. The Content-Type is
  // "application/x-www-form-urlencoded" unless `headers` name another. Header names and values
  // with line breaks are refused.
  std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpFields& fields,
                                        const HttpFields& headers = {});
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpFields& headers = {});

  // Advances every running request and runs the callbacks of finished ones. Never blocks.
  void Poll();
  std::size_t ActiveCount() const;
  // Requests asked of this client so far, refused ones included.
  std::size_t RequestCount() const;

  // Applies to requests started afterwards. Zero or less means the default.
  void SetTransportTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds TransportTimeout() const;
  // Trust anchors in PEM (for a self-hosted backend); empty uses the system's.
  void SetCaFile(const std::string& path);
  const std::string& CaFile() const;

  // Why `url` would be refused at once (empty when it may be requested); `loopback`, when given,
  // tells whether its host is a loopback address.
  static std::string CheckUrl(const std::string& url, bool* loopback = nullptr);

  // The client the engine polls: the one installed with SetCurrent, else a built-in one.
  static HttpClient& Current();
  // Installs `client` (nullptr restores the built-in one). A destroyed client uninstalls itself.
  static void SetCurrent(HttpClient* client);

 private:
  std::shared_ptr<HttpRequest> Start(const std::string& url, bool post, std::string body, const HttpFields& headers);
  std::shared_ptr<HttpCore> core_;
};

}  // namespace engine
