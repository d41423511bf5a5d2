#pragma once
// The shared state behind a Tween handle. Game code uses Tween, Sequence and the Tweens:: builders;
// this header is for builders of new tween kinds (see ValueTween.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// Restart: every loop runs start -> end. Yoyo: odd loops run end -> start.
// Incremental: every loop adds the change once more (sequences treat it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

class TweenCore {
 public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings (seconds). A zero duration completes on the first update whatever its loops.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool relative = false;
  bool autoKill = true;
  std::string id;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

  // The target bounds the tween's life: once it is destroyed (or being destroyed) the tween is
  // killed without callbacks. The link is an optional second owner with the same effect.
  void SetTarget(const Object* target);
  void SetLink(const Object* link);
  const Object* target() const { return target_; }
  bool TargetAlive() const;

  bool active() const { return active_; }
  bool playing() const { return playing_; }
  bool complete() const { return complete_; }
  bool backwards() const { return backwards_; }
  bool startedUp() const { return startedUp_; }
  bool nested() const { return parent_ != nullptr; }
  TweenCore* parent() const { return parent_; }
  // Position over all loops, seconds after the delay.
  double position() const { return position_; }
  double FullDuration() const;  // infinite for endless loops
  int CompletedLoops() const;

  // Top-level update by dt seconds of this tween's clock.
  void Advance(double dt);
  // Moves to a position over all loops (clamped), applying values and firing callbacks.
  void MoveTo(double fullPosition, bool callbacks = true);
  void Complete();
  void Kill(bool complete);
  void KillSilently();  // the target died: no callbacks
  void Rewind(bool includeDelay);
  void Restart(bool includeDelay);
  void Play() { playing_ = active_; }
  void Pause() { playing_ = false; }
  void SetBackwards(bool back) { backwards_ = back; }
  void SkipDelay() { delayDone_ = true; }
  // Drops callbacks and captured state so that nothing they hold outlives the tween. The
  // scheduler calls it once the tween is off its list (never from inside the tween's own calls).
  virtual void Release();

  // Nested tweens of a sequence.
  virtual void ForEachChild(const std::function<void(TweenCore&)>& fn) {}
  void AttachTo(TweenCore* parent) { parent_ = parent; }

 protected:
  // First reach: read start values.
  virtual void Startup() {}
  // Applies the state at `to`; the default renders ApplyAt at the loop and time of `to`.
  virtual void Move(double from, double to, bool callbacks);
  // Value tweens: apply at time `time` (0..duration) of loop `loop`, direction already resolved.
  virtual void ApplyAt(int64_t loop, double time) {}

  int64_t LoopOf(double full) const;
  double LocalOf(double full, int64_t loop) const { return full - static_cast<double>(loop) * duration; }
  double TimelineOf(int64_t loop, double local) const;
  // Calls fn (a copy, so it may replace or kill this tween). False when the tween must stop.
  bool Fire(const std::function<void()>& fn);
  bool Live() const { return active_ && TargetAlive(); }

 private:
  const Object* target_ = nullptr;
  std::weak_ptr<LifeToken> targetToken_;
  bool hasLink_ = false;
  std::weak_ptr<LifeToken> linkToken_;
  const Object* link_ = nullptr;
  TweenCore* parent_ = nullptr;

  bool active_ = true;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool startedUp_ = false;
  bool startFired_ = false;
  bool delayDone_ = false;
  double delayElapsed_ = 0;
  double position_ = 0;
};

}  // namespace engine
