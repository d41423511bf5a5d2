#pragma once
// Internal to engine/net: what a request and its client keep whatever the transport. Each
// transport's HttpTransfer and HttpCore start with these and hand them out through StateOf.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

struct HttpTransferState {
  std::weak_ptr<HttpCore> core;
  std::string url;
  std::string body;
  std::string error;
  HttpOutcome outcome = HttpOutcome::InProgress;
  int status = 0;
  std::function<void(HttpRequest&)> onComplete;
};

struct HttpCoreState {
  std::vector<std::weak_ptr<HttpRequest>> pending;  // finished, callback not yet run
  long timeoutMs = 30000;
  std::string caFile;
  std::size_t started = 0;  // requests asked of the client, refused ones included
};

// Defined by each transport, where its own types are complete.
HttpTransferState& StateOf(const HttpRequest& request);
HttpCoreState& StateOf(HttpCore& core);

// Records the end of `request` and queues its callback for the next poll.
void FinishRequest(HttpCoreState& core, HttpRequest& request, HttpOutcome outcome, std::string error);
// Runs the callbacks of the requests finished since the last poll.
void RunDueCallbacks(HttpCoreState& core);

}  // namespace engine
