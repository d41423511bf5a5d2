/*
 * Connects an httplib server to BackendService: a request's path and form body go to Handle, and
 * the reply is sealed and sent. Bind comes first, then Serve, which blocks its thread until Stop.
 */
#include "server/BackendHttp.h"

#include <httplib.h>

#include "engine/core/Log.h"

namespace server {

// Keeps httplib out of the header. The service is held by reference and must outlive the listener;
// the cipher settings are owned.
struct BackendHttp::Impl {
  Impl(BackendService& s, engine::CipherSettings c) : service(s), cipher(std::move(c)) {}
  BackendService& service;
  engine::CipherSettings cipher;
  httplib::Server http;
};

BackendHttp::BackendHttp(BackendService& service, engine::CipherSettings cipher)
    : impl_(std::make_unique<Impl>(service, std::move(cipher))) {
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    const Reply reply = impl_->service.Handle(req.path, BackendService::ParseForm(req.body));
    res.status = reply.status;
    res.set_content(BackendService::Seal(reply, impl_->cipher), BackendService::ContentType(reply));
    engine::Log::Info(req.method + " " + req.path + " " + std::to_string(reply.status));
  };
  impl_->http.Post(".*", serve);
  // GET shares the handler, so its form is also read from the body, not from the query string.
  impl_->http.Get(".*", serve);
  // Saves are a few kilobytes; nothing the game sends comes near this.
  impl_->http.set_payload_max_length(4 * 1024 * 1024);
  impl_->http.set_read_timeout(std::chrono::seconds(10));
}

BackendHttp::~BackendHttp() { Stop(); }

int BackendHttp::Bind(const std::string& host, int port) {
  // With port 0 the system picks the port, so the result has to come from the bind itself.
  if (port == 0) return impl_->http.bind_to_any_port(host);
  return impl_->http.bind_to_port(host, port) ? port : -1;
}

bool BackendHttp::Serve() { return impl_->http.listen_after_bind(); }

void BackendHttp::Stop() { impl_->http.stop(); }

}  // namespace server
