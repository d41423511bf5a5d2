#pragma once
// Base of per-scene singleton components. Instance finds the first active object of T when empty
// (a search that found none is not repeated until a component may have appeared); a second object
// of T created while one lives destroys its own scene object.
#include <cstdint>

#include "engine/core/Core.h"

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance) {
      const std::uint64_t stamp = engine::Engine::AppearanceStamp();
      if (stamp == missStamp_) return nullptr;
      _instance = engine::FindObjectOfType<T>();
      if (!_instance) missStamp_ = stamp;
    }
    return _instance.get();
  }
  static void SetInstance(T* t) { _instance = t; }
  // True when a live instance exists (does not look one up).
  static bool HasInstance() { return static_cast<bool>(_instance); }

 protected:
  // Set-up at creation; derived classes may override and call the base.
  virtual void Init() {
    T* current = Instance();
    if (current && current != static_cast<T*>(this)) {
      engine::Destroy(&gameObject());
      return;
    }
    _instance = static_cast<T*>(this);
  }
  void Awake() override { Init(); }

 private:
  static inline engine::Ref<T> _instance;
  static inline std::uint64_t missStamp_ = 0;
};
