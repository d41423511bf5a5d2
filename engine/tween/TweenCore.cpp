/*
 * Runs one tween's life: delay, startup, movement over its loops, completion and kill. Advance
 * turns frame time into a position in seconds over all loops, MoveTo applies it and fires the
 * callbacks, and Move hands the loop and local time to the subclass's ApplyAt. A callback may
 * kill, rewind or restart the tween, so state is set before a callback runs and checked again
 * after it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Frame times are summed in double from float steps: absorb the rounding at the end.
constexpr double kEndEpsilon = 1e-6;
// Bounds the loop-end callbacks of one move: a 5 second jump over 0.001 second loops fires 1000,
// not 5000.
constexpr int kMaxStepCallbacks = 1000;

// The token must be tested before IsDestroying, since obj may point to freed memory once it has
// expired.
bool Alive(const Object* obj, const std::weak_ptr<LifeToken>& token) {
  return obj && !token.expired() && !obj->IsDestroying();
}
}  // namespace

void TweenCore::SetTarget(const Object* target) {
  target_ = target;
  targetToken_ = target ? target->Token() : std::weak_ptr<LifeToken>{};
}

void TweenCore::SetLink(const Object* link) {
  link_ = link;
  hasLink_ = link != nullptr;
  linkToken_ = link ? link->Token() : std::weak_ptr<LifeToken>{};
}

bool TweenCore::TargetAlive() const {
  if (!Alive(target_, targetToken_)) return false;
  return !hasLink_ || Alive(link_, linkToken_);
}

double TweenCore::FullDuration() const {
  // Tested before the loop count, so a zero-length endless tween completes instead of being
  // infinite.
  if (duration <= 0) return 0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(1, loops);
}

int TweenCore::CompletedLoops() const {
  if (duration <= 0) return complete_ ? 1 : 0;
  if (complete_ && loops > 0) return loops;
  return static_cast<int>(std::min<double>(std::floor(position_ / duration), std::numeric_limits<int>::max()));
}

int64_t TweenCore::LoopOf(double full) const {
  if (duration <= 0) return 0;
  double k = std::floor(full / duration);
  // The exact end belongs to the last loop: with 3 loops of 2 seconds, time 6 is loop 2 at its
  // end, not loop 3 at its start.
  if (loops > 0 && k >= loops) return loops - 1;
  return static_cast<int64_t>(std::min(k, 4.0e18));
}

double TweenCore::TimelineOf(int64_t loop, double local) const {
  local = std::clamp(local, 0.0, static_cast<double>(std::max(0.0f, duration)));
  // Odd Yoyo loops run mirrored: with duration 2, local time 0.5 of loop 1 maps to 1.5.
  return loopType == LoopType::Yoyo && (loop % 2) == 1 ? duration - local : local;
}

// Returns false when the tween is no longer live, and the caller must then stop. An exception is
// logged and does not end the tween.
bool TweenCore::Fire(const std::function<void()>& fn) {
  if (!Live()) return false;
  if (fn) {
    // Calls a copy, because the callback may replace or clear the very slot it was stored in.
    std::function<void()> call = fn;
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Tween callback failed");
    }
  }
  return Live();
}

void TweenCore::Advance(double dt) {
  if (!active_ || !playing_) return;
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kEndEpsilon < delay) return;
    // Time beyond the delay goes into the movement: delay 0.5 reached at 0.53 moves the tween by
    // 0.03.
    dt = std::max(0.0, delayElapsed_ - delay);
    delayDone_ = true;
  }
  MoveTo(backwards_ ? position_ - dt : position_ + dt);
}

void TweenCore::MoveTo(double to, bool callbacks) {
  if (!active_) return;
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  const double total = FullDuration();
  // The negated test also turns NaN into 0.
  if (!(to > 0)) to = 0;
  if (to >= total - kEndEpsilon) to = total;
  if (!startedUp_) {
    startedUp_ = true;
    Startup();
    if (!Live()) return;
  }
  // Kept apart from startedUp_, as a silent move can run Startup without firing onStart.
  if (callbacks && !startFired_) {
    startFired_ = true;
    if (!Fire(onStart)) return;
  }
  const double from = position_;
  // Stored before values are applied, so callbacks already see the new position.
  position_ = to;
  Move(from, to, callbacks);
  if (!Live()) return;
  if (!callbacks) {
    complete_ = to >= total;
    return;
  }
  if (!Fire(onUpdate)) return;

  // True only on arrival at the end. It also lets in a zero-length tween, whose position never
  // grows.
  const bool completing = to >= total && !complete_;
  if (to > from || completing) {
    int64_t steps;
    if (duration <= 0) {
      steps = completing ? 1 : 0;
    } else {
      auto ends = [&](double p) -> int64_t {
        // Uses the loop count at the end, where rounding in the division could come out one short.
        if (p >= total) return loops > 0 ? loops : 0;
        return static_cast<int64_t>(std::floor(p / duration));
      };
      // Counts the loop ends passed: from 1.5 to 4.5 with duration 2 gives 2 callbacks.
      steps = std::min<int64_t>(ends(to) - ends(from), kMaxStepCallbacks);
    }
    for (int64_t i = 0; i < steps; ++i)
      if (!Fire(onStepComplete)) return;
  }

  if (to < total) complete_ = false;
  if (completing) {
    complete_ = true;
    // Stopped before onComplete runs, so a Restart inside the callback is not undone afterwards.
    if (!nested()) playing_ = false;
    if (!Fire(onComplete)) return;
    // OnComplete may have restarted it.
    if (autoKill && !nested() && complete_) Kill(false);
    return;
  }
  if (backwards_ && !nested() && to <= 0) {
    playing_ = false;
    // Fires on arrival only, not when the tween was already at the start.
    if (from > 0) Fire(onRewind);
  }
}

// Applies the destination alone; values between from and to are skipped.
void TweenCore::Move(double from, double to, bool callbacks) {
  int64_t k = LoopOf(to);
  ApplyAt(k, TimelineOf(k, LocalOf(to, k)));
}

void TweenCore::Complete() {
  if (!active_) return;
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  const double total = FullDuration();
  // Returns before the delay is touched, so an endless tween keeps waiting as before.
  if (std::isinf(total)) return;  // endless loops have no end
  delayDone_ = true;
  if (complete_) {
    if (autoKill && !nested()) Kill(false);
    return;
  }
  MoveTo(total);
}

void TweenCore::Kill(bool complete) {
  if (!active_) return;
  if (complete && !nested()) Complete();
  // Complete may already have killed the tween through auto-kill, and onKill must not run twice.
  if (!active_) return;
  active_ = false;
  playing_ = false;
  bool alive = TargetAlive();
  // Children stop without their own onKill.
  ForEachChild([](TweenCore& c) { c.KillSilently(); });
  if (alive && onKill) {
    std::function<void()> call = onKill;
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
      Log::Error("Tween callback failed");
    }
  }
}

void TweenCore::KillSilently() {
  if (!active_) return;
  active_ = false;
  playing_ = false;
  ForEachChild([](TweenCore& c) { c.KillSilently(); });
}

void TweenCore::Rewind(bool includeDelay) {
  if (!active_) return;
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  playing_ = false;
  backwards_ = false;
  if (includeDelay) {
    delayDone_ = delay <= 0;
    delayElapsed_ = 0;
  }
  // The complete_ test covers a zero-length tween, which finishes at position 0. startedUp_ stays
  // set, so start values are not read again.
  if (startedUp_ && (position_ > 0 || complete_)) {
    MoveTo(0, false);
    if (!Live()) return;
    Fire(onRewind);
  }
  // Needed after the silent move, which marks a zero-length tween complete again.
  complete_ = false;
  position_ = 0;
}

void TweenCore::Restart(bool includeDelay) {
  if (!active_) return;
  Rewind(includeDelay);
  // Rewind may have found a dead target or run a callback that killed the tween.
  if (!active_) return;
  playing_ = true;
}

// A callback that captures its own Tween handle keeps the core alive; clearing the slots breaks
// that cycle.
void TweenCore::Release() { onStart = onUpdate = onStepComplete = onComplete = onKill = onRewind = nullptr; }

}  // namespace engine
