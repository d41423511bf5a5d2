#pragma once
// Steps every live, enabled Animator once per frame, after the tweens (frame step 6).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public System {
 public:
  static constexpr int kOrder = TweenSystem::kOrder + 100;
  int Order() const override { return kOrder; }
  // Animators added during this pass start in the next frame.
  void Animate(float dt, float unscaledDt) override;
  void Add(Animator* animator);
  size_t count() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
  int64_t lastFrame_ = -1;
};

}  // namespace engine
