#pragma once
// Push-messaging service: the device's registration token. LocalMessagingService makes one
// random token per service (or the scripted one) and answers after a scripted latency.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/PlatformTask.h"

namespace engine {

class MessagingService {
 public:
  virtual ~MessagingService() = default;
  // With registration on init, a token is announced through TokenReceived after start-up.
  virtual void SetTokenRegistrationOnInit(bool on) = 0;
  // Completes with the token, or faults.
  virtual TaskPtr<std::string> GetToken() = 0;
  // Raised on the main thread with a new token.
  Event<const std::string&> TokenReceived;
};

struct MessagingScript {
  int latencyFrames = 0;
  std::optional<std::string> token;  // nullopt: a random token; "" announces an empty token
  bool fail = false;                 // GetToken faults; nothing is announced
};

class LocalMessagingService : public MessagingService {
 public:
  LocalMessagingService();
  ~LocalMessagingService() override;
  void SetScript(const MessagingScript& script);
  bool TokenRegistrationOnInit() const;

  void SetTokenRegistrationOnInit(bool on) override;
  TaskPtr<std::string> GetToken() override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
