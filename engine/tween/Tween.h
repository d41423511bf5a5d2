#pragma once
// Tween: a handle to a running tween. Copies share one tween; an empty or killed handle ignores
// every call. Setters return the handle for chaining: Tweens::DOScale(t, 2, 0.5f).SetEase(...).
//
// Timing: tweens advance at frame step 6 by the frame's scaled time (unscaled with SetUpdate(true)),
// starting in the frame they are created in (one created by a tween callback starts next frame).
// Start values are read when the tween starts, after its delay. A tween ends exactly on its end
// value and is then killed (OnComplete, then OnKill) unless SetAutoKill(false).
// Life: the tween dies with its target; deactivating the target's object does not stop it.
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Alive: not killed, not completed (with auto-kill), target not destroyed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  explicit operator bool() const { return IsActive(); }
  // Seconds after the delay, over all loops (or within the current loop).
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinite for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  const Object* Target() const;
  const std::string& Id() const;

  // Kill stops the tween where it is (complete: jump to the end first, with OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end and fires OnComplete; no effect on endless loops.
  void Complete();
  void Pause();
  void Play();
  void PlayForward();
  // Runs back to the start, where it pauses (OnRewind). Keep it alive with SetAutoKill(false)
  // to play a finished tween backwards.
  void PlayBackwards();
  void TogglePause();
  // Back to the start values (paused); Restart also plays.
  void Rewind(bool includeDelay = true);
  void Restart(bool includeDelay = true);
  // Seconds over all loops; the delay is skipped.
  void Goto(float seconds, bool andPlay = false);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  // True: runs on unscaled time (also at time scale 0).
  Tween& SetUpdate(bool unscaledTime);
  // The end value is an offset from the start value read when the tween starts.
  Tween& SetRelative(bool relative = true);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetId(std::string id);
  Tween& SetTarget(const Object* target);
  // A second owner: the tween also dies with it.
  Tween& SetLink(const Object* owner);

  // Callbacks never run once the target is destroyed.
  Tween& OnStart(std::function<void()> fn);         // first start, after the delay
  Tween& OnUpdate(std::function<void()> fn);        // every update, after values are applied
  Tween& OnStepComplete(std::function<void()> fn);  // each loop's end
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  Tween& OnRewind(std::function<void()> fn);

  TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& shared() const { return core_; }
  bool operator==(const Tween& o) const { return core_ == o.core_; }

 protected:
  // Settings are ignored on killed tweens and (for timing) on nested ones.
  TweenCore* Editable() const;
  std::shared_ptr<TweenCore> core_;
};

namespace Tweens {
// Registers a new tween with the current engine's scheduler. The target must be alive; without
// one (or without an engine) an error is logged and an empty handle returned.
Tween Start(std::shared_ptr<TweenCore> core, const Object* target, float duration);
}  // namespace Tweens

}  // namespace engine
