/*
 * Forwards a component's questions to its GameObject, and its routines and delayed calls to the
 * current Engine, which owns them and ties them to the component. SetEnabled holds the real logic:
 * it keeps OnEnable and OnDisable paired through enabledCalled_. Calls that go to the engine need
 * one to exist, as Engine::Current aborts otherwise.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object just the flag changes; no callback runs here.
  if (IsDestroying() || !gameObject_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    enabledCalled_ = true;
    OnEnable();
    // Queues Start rather than calling it; if OnEnable switched the component off again, the queue
    // skips it.
    Engine::Current().NotifyEnabled(this);
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::Current().AddInvoke(this, std::move(name), delay, -1, false, std::move(fn));
}
void Component::InvokeRealtime(std::string name, float delay, std::function<void()> fn) {
  Engine::Current().AddInvoke(this, std::move(name), delay, -1, true, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float period, std::function<void()> fn) {
  // RunInvokes takes a period above 0 as repeating, so a period of 0 is raised to 0.00001 to keep
  // repeating rather than run once.
  Engine::Current().AddInvoke(this, std::move(name), delay, std::max(period, 1e-5f), false, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelInvokes(this, name, false); }
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().HasInvoke(this, name, false); }
bool Component::IsInvoking() const { return Engine::Current().HasInvoke(this, {}, true); }

}  // namespace engine
