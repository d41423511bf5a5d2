#pragma once
// Internal to engine/net: the curl state behind HttpClient and HttpRequest.
#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpState.h"

namespace engine {

struct HttpTransfer : HttpTransferState {
  CURL* easy = nullptr;  // set while the request is attached to the multi handle
  curl_slist* headers = nullptr;
  std::string postBody;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool overflow = false;
};

struct HttpCore : HttpCoreState {
  CURLM* multi = nullptr;
  std::vector<HttpRequest*> active;

  HttpCore();
  ~HttpCore();
  // Detaches the transfer from curl and frees its handles; the outcome is left to the caller.
  void Release(HttpRequest& request);
  // Records the end of `request` and queues its callback for the next Poll.
  void Finish(HttpRequest& request, HttpOutcome outcome, std::string error);
};

}  // namespace engine
