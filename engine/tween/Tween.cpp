/*
 * Forwards handle calls to the shared TweenCore, where the state and the work live. Queries answer
 * with defaults on an empty handle, playback controls also do nothing on a nested tween, and
 * setters pass through Editable, which filters out killed ones. Tweens::Start is where a new core
 * gets its target and duration and enters the TweenSystem.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Id() returns a reference, so an empty handle needs a string that outlives the call.
const std::string kNoId;
}

// Asks about the target as well, because a core learns of its target's death only when it is next
// moved or controlled.
bool Tween::IsActive() const { return core_ && core_->active() && core_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing(); }
// Does not require an active core, so a tween that completed and was then auto-killed still
// reports true.
bool Tween::IsComplete() const { return core_ && core_->complete(); }
bool Tween::IsBackwards() const { return core_ && core_->backwards(); }

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  double p = core_->position();
  if (!includeLoops && core_->duration > 0) {
    // Wraps into the current loop: position 5 with duration 2 gives 1. A tween complete at 6 would
    // wrap to 0, so the next line reports the full 2 instead.
    p -= std::floor(p / core_->duration) * core_->duration;
    if (core_->complete()) p = core_->duration;
  }
  return static_cast<float>(p);
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
}

int Tween::CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }
const Object* Tween::Target() const { return core_ ? core_->target() : nullptr; }
const std::string& Tween::Id() const { return core_ ? core_->id : kNoId; }

// Unlike the playback controls this also works on a nested tween, though the core then ignores
// complete.
void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}

void Tween::Complete() {
  // A nested tween gets its position from its sequence, so playing, pausing or jumping it alone is
  // refused here and in the controls below.
  if (core_ && !core_->nested()) core_->Complete();
}

void Tween::Pause() {
  if (core_ && !core_->nested()) core_->Pause();
}

void Tween::Play() {
  if (core_ && !core_->nested()) core_->Play();
}

void Tween::PlayForward() {
  if (!core_ || core_->nested()) return;
  core_->SetBackwards(false);
  core_->Play();
}

void Tween::PlayBackwards() {
  if (!core_ || core_->nested()) return;
  core_->SetBackwards(true);
  core_->Play();
}

void Tween::TogglePause() {
  if (!core_ || core_->nested()) return;
  if (core_->playing())
    core_->Pause();
  else
    core_->Play();
}

void Tween::Rewind(bool includeDelay) {
  if (core_ && !core_->nested()) core_->Rewind(includeDelay);
}

void Tween::Restart(bool includeDelay) {
  if (core_ && !core_->nested()) core_->Restart(includeDelay);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (!core_ || core_->nested() || !core_->active()) return;
  core_->SkipDelay();
  core_->MoveTo(std::max(0.0f, seconds));
  // MoveTo can end the tween through auto-kill, a dead target or a callback, so this is read again
  // before the play state changes.
  if (!core_->active()) return;
  if (andPlay)
    core_->Play();
  else
    core_->Pause();
}

// The pointer is borrowed from core_. Null makes a setter skip its change while the chain goes on.
TweenCore* Tween::Editable() const { return core_ && core_->active() ? core_.get() : nullptr; }

Tween& Tween::SetDelay(float seconds) {
  // Once started up, the delay has already been used, so a later change is ignored.
  if (auto* c = Editable(); c && !c->nested() && !c->startedUp()) c->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* c = Editable()) c->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = Editable(); c && !c->nested()) {
    // Any negative count becomes -1 and 0 becomes 1: -5 is endless, 3 stays 3.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* c = Editable()) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Must come before startup, where the end value is worked out from this flag.
  if (auto* c = Editable(); c && !c->startedUp()) c->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Editable()) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* c = Editable()) c->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (auto* c = Editable()) {
    if (target)
      c->SetTarget(target);
    else
      Log::Warning("Tween::SetTarget: a tween needs a target; kept the old one");
  }
  return *this;
}

Tween& Tween::SetLink(const Object* owner) {
  // Null is accepted here, unlike in SetTarget, and removes the link.
  if (auto* c = Editable()) c->SetLink(owner);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Each event has one slot: a second call replaces the earlier function, here and in the setters
  // below.
  if (auto* c = Editable()) c->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* c = Editable()) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto* c = Editable()) c->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* c = Editable()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto* c = Editable()) c->onKill = std::move(fn);
  return *this;
}
Tween& Tween::OnRewind(std::function<void()> fn) {
  if (auto* c = Editable()) c->onRewind = std::move(fn);
  return *this;
}

Tween Tweens::Start(std::shared_ptr<TweenCore> core, const Object* target, float duration) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    Log::Error("Tween: no engine; the tween does not run");
    return {};
  }
  if (!target || target->IsDestroying()) {
    Log::Error("Tween: the target is missing or destroyed; the tween does not run");
    return {};
  }
  // Written as a negated comparison so that NaN is caught too.
  if (!(duration >= 0) || std::isinf(duration)) {
    Log::Warning("Tween: a duration must be finite and >= 0; using 0");
    duration = 0;
  }
  // Target and duration are set before Add, so the scheduler receives a core that is ready to run.
  core->SetTarget(target);
  core->duration = duration;
  engine->GetSystem<TweenSystem>().Add(core);
  return Tween(std::move(core));
}

}  // namespace engine
