/*
 * Advances the listed top-level tweens once per engine frame and serves kills and queries by
 * target or id. While the system lives, entries leave the list only in Sweep at the end of
 * Animate, so the index loops stay valid when callbacks kill or add tweens. Tweens held by a
 * sequence are passed over in the list and reached through ForEachChild on their root. The
 * functions in Tweens forward to the current engine's system and return false or 0 when there is
 * none.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

void ReleaseAll(TweenCore& t) {
  // Children go first, so the walk does not depend on what the parent still holds after its own
  // Release.
  t.ForEachChild([](TweenCore& c) { ReleaseAll(c); });
  t.Release();
}

// Nested tweens that are alive, on an active root.
bool AnyNested(TweenCore& root, const std::function<bool(TweenCore&)>& pred) {
  bool found = false;
  root.ForEachChild([&](TweenCore& c) {
    // ForEachChild has no early exit, so after a hit the remaining calls return at once.
    if (found) return;
    if (c.active() && pred(c)) found = true;
    if (!found) found = AnyNested(c, pred);
  });
  return found;
}

int KillNested(TweenCore& root, const Object* target) {
  int n = 0;
  root.ForEachChild([&](TweenCore& c) {
    if (!c.active()) return;
    // A match counts once and its own children are not visited; only a child on another target is
    // searched further.
    if (c.target() == target) {
      c.Kill(false);
      ++n;
    } else {
      n += KillNested(c, target);
    }
  });
  return n;
}

}  // namespace

TweenSystem::~TweenSystem() {
  // Callbacks may hold handles to their own tween: break such cycles.
  for (auto& t : tweens_) {
    t->KillSilently();
    ReleaseAll(*t);
  }
  tweens_.clear();
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
  // Null is dropped here because the loops below dereference entries unchecked.
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::Animate(float dt, float unscaledDt) {
  // A system created during this phase can make the engine visit the phase twice.
  if (Engine* e = Engine::TryCurrent()) {
    // A second visit in the same frame would move each tween by dt twice.
    if (e->timeState().frameCount == lastFrame_) return;
    lastFrame_ = e->timeState().frameCount;
  }
  // The count is fixed up front: if the first of 3 tweens adds another in a callback, the list
  // holds 4 but this pass still ends at index 2.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference: a callback that adds a tween can reallocate the vector.
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->active() || t->nested()) continue;
    // An exception costs only the tween that threw; the others still advance and Sweep still runs.
    try {
      t->Advance(t->unscaled ? unscaledDt : dt);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Tween update failed, tween killed: ") + ex.what());
      t->KillSilently();
    } catch (...) {
      Log::Error("Tween update failed, tween killed");
      t->KillSilently();
    }
  }
  Sweep();
}

void TweenSystem::Sweep() {
  // Release waits until erase_if is done, since destroying captured callback state can run code
  // that reaches this list again.
  std::vector<std::shared_ptr<TweenCore>> dead;
  std::erase_if(tweens_, [&](const std::shared_ptr<TweenCore>& t) {
    // Tested before active(), so a nested tween leaves the list without being released.
    if (t->nested()) return true;  // its sequence holds it now
    if (t->active()) return false;
    dead.push_back(t);
    return true;
  });
  for (auto& t : dead) ReleaseAll(*t);
}

int TweenSystem::Kill(const Object* target, bool complete) {
  // Tweens without a target store null, so a null argument would otherwise match them all.
  if (!target) return 0;
  int n = 0;
  // Tweens created by kill callbacks lie past this count and survive the call.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->active() || t->nested()) continue;
    if (t->target() == target) {
      t->Kill(complete);
      ++n;
    } else {
      // Nested matches are killed without completing, whatever `complete` says.
      n += KillNested(*t, target);
    }
  }
  return n;
}

int TweenSystem::Complete(const Object* target) {
  if (!target) return 0;
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->active() || t->nested() || t->target() != target) continue;
    // An endless tween has no end position to move to; it keeps running and is not counted.
    if (std::isinf(t->FullDuration())) continue;
    t->Complete();
    ++n;
  }
  return n;
}

bool TweenSystem::IsTweening(const Object* target, bool playingOnly) const {
  if (!target) return false;
  for (const auto& t : tweens_) {
    if (!t->active() || t->nested() || !t->TargetAlive() || t->complete()) continue;
    // Only the root's playing flag is tested: a paused sequence is skipped with everything nested
    // in it.
    if (playingOnly && !t->playing()) continue;
    if (t->target() == target) return true;
    if (AnyNested(*t, [&](TweenCore& c) { return c.target() == target && !c.complete() && c.TargetAlive(); }))
      return true;
  }
  return false;
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->active() || t->nested() || t->id != id) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];
    if (!t->active() || t->nested()) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::TotalPlaying() const {
  int n = 0;
  for (const auto& t : tweens_)
    if (t->active() && !t->nested() && t->playing() && t->TargetAlive()) ++n;
  return n;
}

int TweenSystem::TotalActive() const {
  int n = 0;
  for (const auto& t : tweens_)
    if (t->active() && !t->nested() && t->TargetAlive()) ++n;
  return n;
}

namespace Tweens {

namespace {
TweenSystem* Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindSystem<TweenSystem>() : nullptr;
}
}  // namespace

bool IsTweening(const Object* target, bool playingOnly) {
  TweenSystem* s = Find();
  return s && s->IsTweening(target, playingOnly);
}
int Kill(const Object* target, bool complete) {
  TweenSystem* s = Find();
  return s ? s->Kill(target, complete) : 0;
}
int Complete(const Object* target) {
  TweenSystem* s = Find();
  return s ? s->Complete(target) : 0;
}
int KillById(std::string_view id, bool complete) {
  TweenSystem* s = Find();
  return s ? s->KillById(id, complete) : 0;
}
int KillAll(bool complete) {
  TweenSystem* s = Find();
  return s ? s->KillAll(complete) : 0;
}
int TotalPlaying() {
  TweenSystem* s = Find();
  return s ? s->TotalPlaying() : 0;
}

}  // namespace Tweens

}  // namespace engine
