#pragma once
// Base of scene objects and components, and Ref<T>: a handle that reads empty once its object is destroyed.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Weak view of this object's life: expires when the object is freed.
  std::weak_ptr<LifeToken> Token() const { return token_; }
  // True from Destroy() until the object is freed at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  void ReleaseToken() { token_.reset(); }
  bool destroying_ = false;

 private:
  std::shared_ptr<LifeToken> token_;
  friend class Engine;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : ptr_(obj) {
    if (obj) token_ = static_cast<const Object*>(obj)->Token();
  }
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.get()) {
    if (ptr_) token_ = static_cast<const Object*>(ptr_)->Token();
  }

  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Alive and not being destroyed this frame.
  bool IsLive() const {
    T* p = get();
    return p && !static_cast<const Object*>(p)->IsDestroying();
  }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace engine
