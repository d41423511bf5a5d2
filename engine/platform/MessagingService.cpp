#include "engine/platform/MessagingService.h"

#include <random>

#include "engine/platform/FrameDelay.h"

namespace engine {

struct LocalMessagingService::State {
  MessagingScript script;
  bool registrationOnInit = false;
  bool announced = false;
  std::string randomToken;
  MessagingService* owner = nullptr;

  std::string Token() {
    if (script.token) return *script.token;
    if (randomToken.empty()) {
      std::random_device rd;
      static constexpr char kHex[] = "0123456789abcdef";
      for (int i = 0; i < 64; ++i) randomToken += kHex[rd() % 16];
    }
    return randomToken;
  }
};

LocalMessagingService::LocalMessagingService() : state_(std::make_shared<State>()) { state_->owner = this; }
LocalMessagingService::~LocalMessagingService() { state_->owner = nullptr; }

void LocalMessagingService::SetScript(const MessagingScript& script) { state_->script = script; }
bool LocalMessagingService::TokenRegistrationOnInit() const { return state_->registrationOnInit; }

void LocalMessagingService::SetTokenRegistrationOnInit(bool on) {
  state_->registrationOnInit = on;
  if (!on || state_->announced) return;
  state_->announced = true;
  std::weak_ptr<State> weak = state_;
  RunAfterFrames(state_->script.latencyFrames, [weak] {
    auto s = weak.lock();
    if (!s || !s->owner || s->script.fail) return;
    s->owner->TokenReceived.Invoke(s->Token());
  });
}

TaskPtr<std::string> LocalMessagingService::GetToken() {
  auto task = MakeTask<std::string>();
  std::weak_ptr<State> weak = state_;
  RunAfterFrames(state_->script.latencyFrames, [weak, task] {
    auto s = weak.lock();
    if (!s) return task->Fault("service closed");
    if (s->script.fail) return task->Fault("token unavailable");
    task->Complete(s->Token());
  });
  return task;
}

}  // namespace engine
