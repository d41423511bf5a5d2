#pragma once
// Component base: lifecycle callbacks, routines and delayed calls bound to the component.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // A disabled component gets no Update/FixedUpdate/LateUpdate; its routines keep running.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle. Awake and OnEnable run at creation; Start before the first Update or FixedUpdate.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults mark the component's class as one without that hook: the loops skip it from then on.
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  // Physics callbacks, delivered after the step that produced them.
  virtual void OnCollisionEnter(const Collision& c) {}
  // The default Stay callbacks mark the component as one without them: stay events pass it by.
  virtual void OnCollisionStay(const Collision& c) { noCollisionStay_ = true; }
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) { noTriggerStay_ = true; }
  virtual void OnTriggerExit(Collider& other) {}
  // False once the default (empty) OnTriggerStay, or OnCollisionStay, has answered.
  bool WantsStay(bool trigger) const { return !(trigger ? noTriggerStay_ : noCollisionStay_); }

  // Routines run on this component; they stop when it is destroyed or its object deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Delayed calls by name, on scaled time unless "Realtime". They die with the component.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRealtime(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // The number of this component's class once registered (0 before); see ComponentCast.
  std::uint32_t classIndex() const { return classIndex_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool noFixedUpdate_ = false;  // FixedUpdate is the default's (it was called once)
  bool noCollisionStay_ = false, noTriggerStay_ = false;  // the same for the Stay callbacks
  bool noUpdate_ = false, noLateUpdate_ = false;  // the same for Update and LateUpdate
  uint64_t creationId_ = 0;
  std::uint32_t classIndex_ = 0;
  std::size_t engineSlot_ = 0;  // index in the engine's component list while registered
};

}  // namespace engine
// Template members are defined in GameObject.h; include that (or Core.h) to use them.
