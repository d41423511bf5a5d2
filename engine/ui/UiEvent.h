#pragma once
// A listener list for interface events (button clicks, value changes): add, remove, invoke.
// Listeners run in the order they were added; one bound to an owner is dropped once the owner dies.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  uint64_t AddListener(Listener fn) { return event_->Subscribe(std::move(fn)); }
  uint64_t AddListener(const Object* owner, Listener fn) { return event_->Subscribe(owner, std::move(fn)); }
  void RemoveListener(uint64_t id) { event_->Unsubscribe(id); }
  void RemoveListeners(const Object* owner) { event_->Unsubscribe(owner); }
  void RemoveAllListeners() { event_->Clear(); }
  // Safe against listeners that add or remove listeners, and against one that destroys the
  // element owning this event, while it runs.
  void Invoke(Args... args) {
    std::shared_ptr<Event<Args...>> keep = event_;
    keep->Invoke(args...);
  }
  size_t listenerCount() const { return event_->ListenerCount(); }

 private:
  std::shared_ptr<Event<Args...>> event_ = std::make_shared<Event<Args...>>();
};

}  // namespace engine
