#pragma once
// Multicast event. Listeners run in subscription order; a listener bound to an owner dies with it.
// Safe against listeners that subscribe or unsubscribe while the event is raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns an id for Unsubscribe(id).
  uint64_t Subscribe(Fn fn) { return Add(nullptr, std::move(fn)); }
  uint64_t Subscribe(const Object* owner, Fn fn) { return Add(owner, std::move(fn)); }
  void Unsubscribe(uint64_t id) {
    for (auto& s : subs_)
      if (s.id == id) s.removed = true;
    Compact();
  }
  // Removes every listener of the owner.
  void Unsubscribe(const Object* owner) {
    for (auto& s : subs_)
      if (s.key == owner) s.removed = true;
    Compact();
  }
  void Clear() {
    for (auto& s : subs_) s.removed = true;
    Compact();
  }
  bool HasListeners() const {
    for (auto& s : subs_)
      if (!s.removed && (!s.owned || !s.owner.expired())) return true;
    return false;
  }
  // Raises to the listeners present when the raise began.
  void Invoke(Args... args) {
    ++raising_;
    size_t n = subs_.size();
    for (size_t i = 0; i < n; ++i) {
      if (subs_[i].removed) continue;
      if (subs_[i].owned && subs_[i].owner.expired()) {
        subs_[i].removed = true;
        continue;
      }
      Fn fn = subs_[i].fn;  // the vector may grow while it runs
      fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }
  size_t ListenerCount() const {
    size_t c = 0;
    for (auto& s : subs_)
      if (!s.removed && (!s.owned || !s.owner.expired())) ++c;
    return c;
  }

 private:
  struct Sub {
    uint64_t id;
    const void* key;
    bool owned;
    std::weak_ptr<LifeToken> owner;
    Fn fn;
    bool removed = false;
  };
  uint64_t Add(const Object* owner, Fn fn) {
    Sub s{++nextId_, owner, owner != nullptr, owner ? owner->Token() : std::weak_ptr<LifeToken>{}, std::move(fn)};
    subs_.push_back(std::move(s));
    return nextId_;
  }
  void Compact() {
    if (raising_ == 0) std::erase_if(subs_, [](const Sub& s) { return s.removed; });
  }
  std::vector<Sub> subs_;
  uint64_t nextId_ = 0;
  int raising_ = 0;
};

}  // namespace engine
