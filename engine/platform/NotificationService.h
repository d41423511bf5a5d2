#pragma once
// Local notifications: permission and channels. LocalNotificationService scripts the answer of
// the permission request and its latency in frames; a granted permission stays granted.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PermissionStatus { NotRequested, Pending, Granted, Denied, Other };
const char* PermissionStatusName(PermissionStatus status);

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

// A permission request; Status() leaves Pending once answered.
class PermissionRequest {
 public:
  PermissionStatus Status() const { return status_; }
  bool IsDone() const { return status_ != PermissionStatus::Pending; }
  void Answer(PermissionStatus status) { status_ = status; }

 private:
  PermissionStatus status_ = PermissionStatus::Pending;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual bool IsPermitted() const = 0;
  // Registering the same id again replaces it.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::shared_ptr<PermissionRequest> RequestPermission() = 0;
};

struct NotificationScript {
  PermissionStatus answer = PermissionStatus::Granted;  // Pending: never answers
  int latencyFrames = 0;  // 0: answered within the request
  bool permittedAtStart = false;
};

class LocalNotificationService : public NotificationService {
 public:
  LocalNotificationService();
  ~LocalNotificationService() override;
  void SetScript(const NotificationScript& script);
  const std::vector<NotificationChannel>& Channels() const;
  int RequestCount() const;

  bool IsPermitted() const override;
  void RegisterChannel(const NotificationChannel& channel) override;
  std::shared_ptr<PermissionRequest> RequestPermission() override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
