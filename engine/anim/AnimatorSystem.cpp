/*
 * Holds references to registered animators and steps the live, enabled ones, skipping a second
 * visit in the same frame when an engine is current. An exception from one animator is logged and
 * the rest still run. Dead references are dropped after the pass.
 */
#include "engine/anim/AnimatorSystem.h"

#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AnimatorSystem::Add(Animator* animator) {
  for (const Ref<Animator>& a : animators_)
    if (a.get() == animator) return;
  animators_.emplace_back(animator);
}

void AnimatorSystem::Animate(float dt, float unscaledDt) {
  // A system created during this phase can make the engine visit the phase twice.
  if (Engine* e = Engine::TryCurrent()) {
    if (e->timeState().frameCount == lastFrame_) return;
    lastFrame_ = e->timeState().frameCount;
  }
  // The size is taken up front and each Ref copied, since Step may lead to Add and make the vector
  // reallocate.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Ref<Animator> a = animators_[i];
    if (!a.IsLive() || !a->isActiveAndEnabled()) continue;
    try {
      a->Step(dt, unscaledDt);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Animator update failed on ") + (a ? a->name() : "?") + ": " + ex.what());
    } catch (...) {
      Log::Error("Animator update failed on " + (a ? a->name() : std::string("?")));
    }
  }
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
