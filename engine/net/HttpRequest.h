#pragma once
// One HTTP request started by HttpClient. Polled by the client on the main thread; all
// accessors are main-thread only. Destroying the last handle of a running request aborts it
// quietly (no callback).
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpCore;
struct HttpTransfer;
struct HttpTransferState;

enum class HttpOutcome {
  InProgress,
  Success,         // transport ok, status 2xx
  HttpError,       // transport ok, any other status
  TransportError,  // connection, TLS, time-out, malformed answer, ...
  Refused,         // never sent: the URL or a header is not allowed
  Aborted,         // Abort() was called
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  struct Key {};

 public:
  HttpRequest(Key, std::string url);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsDone() const;
  // Stops a running request at once: IsDone() turns true, the outcome is Aborted, and the
  // completion callback runs on the next Poll. No effect on a finished request.
  void Abort();
  bool Succeeded() const;
  HttpOutcome Outcome() const;
  // The HTTP status, 0 until one arrived.
  int Status() const;
  // Empty on success; otherwise what went wrong ("HTTP 404", the transport's text, ...).
  const std::string& Error() const;
  const std::string& Body() const;
  const std::string& Url() const;

  // Called once, from HttpClient::Poll, after the request has finished (any outcome). Set after
  // it finished, it is called on the next Poll.
  void SetOnComplete(std::function<void(HttpRequest&)> callback);

 private:
  friend class HttpClient;
  friend struct HttpCore;
  friend HttpTransferState& StateOf(const HttpRequest& request);
  std::unique_ptr<HttpTransfer> t_;
};

}  // namespace engine
