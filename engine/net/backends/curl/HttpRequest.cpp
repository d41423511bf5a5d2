#include "engine/net/HttpRequest.h"

#include "engine/net/backends/curl/HttpTransfer.h"

namespace engine {

HttpRequest::HttpRequest(Key, std::string url) : t_(std::make_unique<HttpTransfer>()) { t_->url = std::move(url); }

HttpRequest::~HttpRequest() {
  if (!t_->easy) return;
  if (auto core = t_->core.lock()) {
    core->Release(*this);
  } else {
    curl_easy_cleanup(t_->easy);
    curl_slist_free_all(t_->headers);
  }
}

bool HttpRequest::IsDone() const { return t_->outcome != HttpOutcome::InProgress; }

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

bool HttpRequest::Succeeded() const { return t_->outcome == HttpOutcome::Success; }
HttpOutcome HttpRequest::Outcome() const { return t_->outcome; }
int HttpRequest::Status() const { return t_->status; }
const std::string& HttpRequest::Error() const { return t_->error; }
const std::string& HttpRequest::Body() const { return t_->body; }
const std::string& HttpRequest::Url() const { return t_->url; }

void HttpRequest::SetOnComplete(std::function<void(HttpRequest&)> callback) {
  t_->onComplete = std::move(callback);
  if (!IsDone() || !t_->onComplete) return;
  auto core = t_->core.lock();
  if (!core) return;
  auto self = weak_from_this();
  for (const auto& w : core->pending) {
    if (!w.owner_before(self) && !self.owner_before(w)) return;  // already queued
  }
  core->pending.push_back(self);
}

}  // namespace engine
