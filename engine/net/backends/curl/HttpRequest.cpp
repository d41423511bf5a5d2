/*
 * Ties a request's lifetime to its curl transfer: destroying or aborting a running one detaches it
 * through the client's core, which the request holds only weakly.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/backends/curl/HttpTransfer.h"

namespace engine {

HttpRequest::HttpRequest(Key, std::string url) : t_(std::make_unique<HttpTransfer>()) { t_->url = std::move(url); }

HttpRequest::~HttpRequest() {
  // Release clears the easy handle, so a finished or refused request has nothing left to detach.
  if (!t_->easy) return;
  if (auto core = t_->core.lock()) {
    core->Release(*this);
  } else {
    curl_easy_cleanup(t_->easy);
    curl_slist_free_all(t_->headers);
  }
}

void HttpRequest::Abort() {
  if (IsDone()) return;
  auto core = t_->core.lock();
  if (!core) {
    t_->outcome = HttpOutcome::Aborted;
    t_->error = "Request aborted";
    return;
  }
  core->Finish(*this, HttpOutcome::Aborted, "Request aborted");
}

HttpTransferState& StateOf(const HttpRequest& request) { return *request.t_; }
HttpCoreState& StateOf(HttpCore& core) { return core; }

}  // namespace engine
