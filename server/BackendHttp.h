#pragma once
// The backend's HTTP listener: serves BackendService on one address, sealing answers with the
// configured cipher settings. Logs one line per request (method, path, status), never a form
// value, an answer or a key.
#include <memory>
#include <string>

#include "engine/crypto/CipherSettings.h"
#include "server/BackendService.h"

namespace server {

class BackendHttp {
 public:
  BackendHttp(BackendService& service, engine::CipherSettings cipher);
  ~BackendHttp();
  BackendHttp(const BackendHttp&) = delete;
  BackendHttp& operator=(const BackendHttp&) = delete;

  // Binds `host`:`port` (0: a free port); the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; false when it could not serve.
  bool Serve();
  // From any thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
