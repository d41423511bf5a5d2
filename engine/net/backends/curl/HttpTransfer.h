#pragma once
// Internal to engine/net: the curl state behind HttpClient and HttpRequest.
#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

struct HttpTransfer {
  std::weak_ptr<HttpCore> core;
  CURL* easy = nullptr;  // set while the request is attached to the multi handle
  curl_slist* headers = nullptr;
  std::string url;
  std::string postBody;
  std::string body;
  std::string error;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpOutcome outcome = HttpOutcome::InProgress;
  int status = 0;
  bool overflow = false;
  std::function<void(HttpRequest&)> onComplete;
};

struct HttpCore {
  CURLM* multi = nullptr;
  std::vector<HttpRequest*> active;
  std::vector<std::weak_ptr<HttpRequest>> pending;  // finished, callback not yet run
  long timeoutMs = 30000;
  std::string caFile;
  std::size_t started = 0;  // requests asked of the client, refused ones included

  HttpCore();
  ~HttpCore();
  // Detaches the transfer from curl and frees its handles; the outcome is left to the caller.
  void Release(HttpRequest& request);
  // Records the end of `request` and queues its callback for the next Poll.
  void Finish(HttpRequest& request, HttpOutcome outcome, std::string error);
};

}  // namespace engine
