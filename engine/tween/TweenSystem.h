#pragma once
// The tween scheduler (frame step 6, before animators) and the queries by target.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class TweenSystem : public System {
 public:
  static constexpr int kOrder = 100;  // animators run after tweens

  ~TweenSystem() override;
  int Order() const override { return kOrder; }
  // Advances every top-level tween by the scaled or unscaled frame time. Tweens created during
  // this pass start in the next frame.
  void Animate(float dt, float unscaledDt) override;

  void Add(std::shared_ptr<TweenCore> tween);

  // By target: top-level tweens on the target and tweens on it nested in sequences.
  int Kill(const Object* target, bool complete);
  int Complete(const Object* target);
  bool IsTweening(const Object* target, bool playingOnly) const;
  int KillById(std::string_view id, bool complete);
  int KillAll(bool complete);
  int TotalPlaying() const;
  int TotalActive() const;

 private:
  void Sweep();
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  int64_t lastFrame_ = -1;
};

// Queries on the current engine's tweens. Targets are compared by identity (a Transform and its
// GameObject are different targets).
namespace Tweens {
bool IsTweening(const Object* target, bool playingOnly = false);
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int TotalPlaying();
}  // namespace Tweens

}  // namespace engine
