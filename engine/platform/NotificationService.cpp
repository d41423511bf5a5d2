#include "engine/platform/NotificationService.h"

#include "engine/platform/FrameDelay.h"

namespace engine {

const char* PermissionStatusName(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested:
      return "NotRequested";
    case PermissionStatus::Pending:
      return "RequestPending";
    case PermissionStatus::Granted:
      return "Allowed";
    case PermissionStatus::Denied:
      return "Denied";
    case PermissionStatus::Other:
      return "Other";
  }
  return "Other";
}

struct LocalNotificationService::State {
  NotificationScript script;
  bool permitted = false;
  std::vector<NotificationChannel> channels;
  int requests = 0;
};

LocalNotificationService::LocalNotificationService() : state_(std::make_shared<State>()) {}
LocalNotificationService::~LocalNotificationService() = default;

void LocalNotificationService::SetScript(const NotificationScript& script) {
  state_->script = script;
  if (script.permittedAtStart) state_->permitted = true;
}
const std::vector<NotificationChannel>& LocalNotificationService::Channels() const { return state_->channels; }
int LocalNotificationService::RequestCount() const { return state_->requests; }
bool LocalNotificationService::IsPermitted() const { return state_->permitted; }

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  for (auto& c : state_->channels)
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  state_->channels.push_back(channel);
}

std::shared_ptr<PermissionRequest> LocalNotificationService::RequestPermission() {
  ++state_->requests;
  auto request = std::make_shared<PermissionRequest>();
  PermissionStatus answer = state_->script.answer;
  if (answer == PermissionStatus::Pending) return request;
  std::weak_ptr<State> weak = state_;
  auto reply = [weak, request, answer] {
    if (auto s = weak.lock(); s && answer == PermissionStatus::Granted) s->permitted = true;
    request->Answer(answer);
  };
  // Without a scripted latency the desktop has nothing to ask: the answer is there at once.
  if (state_->script.latencyFrames <= 0) {
    reply();
    return request;
  }
  RunAfterFrames(state_->script.latencyFrames, std::move(reply));
  return request;
}

}  // namespace engine
