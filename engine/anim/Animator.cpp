/*
 * Plays clips as states and passes their values and events on to the object. Each Step first tries
 * the transitions, falls back to the default state when nothing is current, and then lets Advance
 * walk the clip's time, firing events, posing and running completions on the way. Receivers, hooks
 * and completions are outside code that may play another state, stop the animator or destroy it.
 * Advance therefore compares a serial number and a life token after event receivers and looping
 * completions before it goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Passes of one looping clip in one frame beyond this many are skipped.
constexpr int kMaxPassesPerStep = 1000;
// GetCurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

// An exception from a callback is logged and ends here, so the remaining receivers, tracks and
// passes of the frame still run.
template <class F, class... A>
void CallSafely(const F& fn, std::string_view what, A&&... args) {
  try {
    fn(std::forward<A>(args)...);
  } catch (const std::exception& e) {
    Log::Error(std::string("Animator: ") + std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Animator: ") + std::string(what) + " failed");
  }
}

// Sampling needs keys in time order, and a clip filled through its public fields may lack it. The
// stable sort keeps steps made of two keys at one time.
template <class T>
void SortKeys(std::vector<AnimationKey<T>>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

}  // namespace

void Animator::Awake() { Engine::Current().GetSystem<AnimatorSystem>().Add(this); }

// The first enable resets nothing, so a Play made before it survives. Later ones drop the current
// state, and its completion is never called. With no current state, the next Step can enter the
// default one.
void Animator::OnEnable() {
  if (enabledBefore_ && !keepStateOnDisable) {
    current_.reset();
    onComplete_ = nullptr;
    finished_ = stopped_ = false;
    time_ = 0;
    passes_ = 0;
    nextEvent_ = 0;
    ++serial_;
    triggers_.clear();
  }
  enabledBefore_ = true;
}

// Puts the clip in order before sharing it. The shared_ptr overload stores a clip as it is, so its
// keys and events must already be sorted.
void Animator::AddClip(AnimationClip clip) {
  for (auto& t : clip.transforms) SortKeys(t.keys);
  for (auto& t : clip.floats) SortKeys(t.keys);
  for (auto& t : clip.colors) SortKeys(t.keys);
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  clip.duration = std::max(0.0f, clip.duration);
  AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

// Replacing a clip does not disturb a play in progress: current_ holds its own reference to the
// old clip until the next Enter.
void Animator::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  auto it = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c->name == clip->name; });
  if (it != clips_.end())
    *it = std::move(clip);
  else
    clips_.push_back(std::move(clip));
}

std::shared_ptr<const AnimationClip> Animator::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

void Animator::AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
  transitions_.push_back({std::move(from), std::move(to), std::move(conditions)});
}

void Animator::Play(std::string_view state, std::function<void()> onComplete) {
  auto clip = Find(state);
  if (!clip) {
    Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + name());
    return;
  }
  stopped_ = false;
  // Continuing the current state keeps its time. A null onComplete leaves the earlier callback in
  // place, while a new one replaces it.
  if (current_ && current_->name == state) {
    if (onComplete) onComplete_ = std::move(onComplete);
    return;
  }
  bool loop = clip->loop;
  Enter(std::move(clip), 0, loop, std::move(onComplete));
}

void Animator::Play(std::string_view state, float normalizedTime, std::function<void()> onComplete) {
  auto clip = Find(state);
  if (!clip) {
    Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + name());
    return;
  }
  bool loop = clip->loop;
  Enter(std::move(clip), normalizedTime, loop, std::move(onComplete));
}

// The loop choice is stored in the animator, because the clip is const and may be shared with
// others.
void Animator::PlayWithLoop(std::string_view state, bool loop, float normalizedTime, std::function<void()> onComplete) {
  auto clip = Find(state);
  if (!clip) {
    Log::Warning("Animator: no state \"" + std::string(state) + "\" on " + name());
    return;
  }
  Enter(std::move(clip), normalizedTime, loop, std::move(onComplete));
}

// Every change of state passes through here. The new serial tells an Advance still on the call
// stack that its clip was replaced, even when the same clip is entered again. The previous
// completion is discarded without a call.
void Animator::Enter(std::shared_ptr<const AnimationClip> clip, float normalizedTime, bool loop,
                     std::function<void()> onComplete) {
  current_ = std::move(clip);
  loop_ = loop;
  finished_ = stopped_ = false;
  passes_ = 0;
  ++serial_;
  onComplete_ = std::move(onComplete);
  // A NaN or infinite start becomes 0, and others are clamped: 0.25 of a 2 s clip starts at 0.5 s.
  float nt = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
  time_ = static_cast<double>(current_->duration) * nt;
  const auto& ev = current_->events;
  // Events before the start time are skipped, but one exactly on it still fires. With events at 0,
  // 0.5 and 1, a start at 0.5 gives index 1.
  nextEvent_ = static_cast<size_t>(
      std::lower_bound(ev.begin(), ev.end(), time_, [](const AnimationEvent& e, double t) { return e.time < t; }) -
      ev.begin());
}

bool Animator::IsPlaying() const { return current_ && !stopped_ && !finished_ && isActiveAndEnabled(); }

const std::string& Animator::GetCurrentState() const { return current_ ? current_->name : kNoState; }

// Two finished passes of a 2 s clip and 0.5 s into the third give (2 * 2 + 0.5) / 2 = 2.25. A
// zero-length clip has no fraction, so it reads its pass count.
float Animator::normalizedTime() const {
  if (!current_) return 0;
  const double d = current_->duration;
  if (finished_) return 1;
  if (d <= 0) return static_cast<float>(passes_);
  return static_cast<float>((static_cast<double>(passes_) * d + time_) / d);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

// The token is what makes the raw owner pointer usable later: Alive reads the owner only while the
// token has not expired.
void Animator::RegisterEvent(std::string name, std::function<void()> fn, const Object* owner) {
  Receiver r;
  r.plain = {std::move(fn), owner, owner ? owner->Token() : std::weak_ptr<LifeToken>{}};
  receivers_[std::move(name)].push_back(std::move(r));
}

void Animator::RegisterEvent(std::string name, std::function<void(int)> fn, const Object* owner) {
  Receiver r;
  r.withInt = {std::move(fn), owner, owner ? owner->Token() : std::weak_ptr<LifeToken>{}};
  r.takesInt = true;
  receivers_[std::move(name)].push_back(std::move(r));
}

// A null owner matches the receivers and hooks that were registered without one.
void Animator::UnregisterEvents(const Object* owner) {
  for (auto& [name, list] : receivers_)
    std::erase_if(list, [owner](const Receiver& r) { return (r.takesInt ? r.withInt.owner : r.plain.owner) == owner; });
  std::erase_if(floatHooks_, [owner](const auto& kv) { return kv.second.owner == owner; });
  std::erase_if(colorHooks_, [owner](const auto& kv) { return kv.second.owner == owner; });
}

void Animator::SetFloatHook(std::string property, std::function<void(float)> fn, const Object* owner) {
  floatHooks_[std::move(property)] = {std::move(fn), owner, owner ? owner->Token() : std::weak_ptr<LifeToken>{}};
}

void Animator::SetColorHook(std::string property, std::function<void(Color)> fn, const Object* owner) {
  colorHooks_[std::move(property)] = {std::move(fn), owner, owner ? owner->Token() : std::weak_ptr<LifeToken>{}};
}

void Animator::Step(float scaledDt, float unscaledDt) {
  if (IsDestroying() || !isActiveAndEnabled() || stopped_) return;
  // A transition that fires on the first frame takes precedence over the default state. Either way
  // the entered state also receives this frame's time below.
  if (!TryTransition() && !current_ && !defaultState_.empty()) {
    if (auto clip = Find(defaultState_)) {
      bool loop = clip->loop;
      Enter(std::move(clip), 0, loop, nullptr);
    }
  }
  // Transitions are tried before this return, so a finished one-shot can still be left. It is no
  // longer posed, so other code may change the values it animated.
  if (!current_ || finished_) return;
  const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt;
  Advance(static_cast<double>(std::max(0.0f, dt)) * speed_);
}

// Takes the first transition in the list that holds, at most one per call. A transition without
// conditions holds as soon as its source state matches.
bool Animator::TryTransition() {
  for (const Transition& tr : transitions_) {
    // Only the wildcard is barred from its own target; a transition naming the same state as
    // source and target restarts it.
    const bool fromOk =
        tr.from == kAnyState ? !(current_ && current_->name == tr.to) : (current_ && current_->name == tr.from);
    if (!fromOk) continue;
    bool ok = true;
    for (const AnimatorCondition& c : tr.conditions) {
      switch (c.kind) {
        case AnimatorCondition::Kind::Bool:
          ok = GetBool(c.parameter) == c.value;
          break;
        case AnimatorCondition::Kind::Trigger:
          ok = GetTrigger(c.parameter);
          break;
        case AnimatorCondition::Kind::Finished:
          ok = current_ && (finished_ || passes_ > 0);
          break;
      }
      if (!ok) break;
    }
    if (!ok) continue;
    auto clip = Find(tr.to);
    if (!clip) {
      Log::Warning("Animator: a transition leads to the missing state \"" + tr.to + "\" on " + name());
      continue;
    }
    // Triggers are consumed only once the transition is certain. One tested by a transition that
    // failed, or whose target is missing, stays set for others.
    for (const AnimatorCondition& c : tr.conditions)
      if (c.kind == AnimatorCondition::Kind::Trigger) triggers_.erase(c.parameter);
    bool loop = clip->loop;
    Enter(std::move(clip), 0, loop, nullptr);
    return true;
  }
  return false;
}

// Tells whether the play that Advance began with is still running after a callback. The token
// comes first because the other checks read members of this animator.
bool Animator::StillCurrent(const std::weak_ptr<LifeToken>& token, uint64_t serial) const {
  if (token.expired()) return false;  // freed inside a callback: touch nothing
  return !IsDestroying() && serial_ == serial && !stopped_ && isActiveAndEnabled();
}

// Splits the frame at events and pass ends. A looping 1 s clip at 0.75 with dt 1.5 has target
// 2.25: it finishes the first pass, runs a whole second one and stops at 0.25 of the third.
void Animator::Advance(double dt) {
  const std::shared_ptr<const AnimationClip> clip = current_;  // alive through callbacks
  const std::weak_ptr<LifeToken> token = Token();
  const uint64_t serial = serial_;
  const double d = clip->duration;
  const std::vector<AnimationEvent>& events = clip->events;
  double target = time_ + dt;
  int passes = 0;
  while (true) {
    // Capping the segment at the duration means events timed beyond the clip's end do not fire.
    const double segEnd = std::min(target, d);
    while (nextEvent_ < events.size() && events[nextEvent_].time <= segEnd) {
      // The index moves on before the receivers run, so if one of them stops the animator,
      // resuming continues with the following event.
      const AnimationEvent& ev = events[nextEvent_++];
      // Time and pose are brought to the event first, so that receivers see the object as it is at
      // that moment, not at the end of the frame.
      time_ = std::max(time_, static_cast<double>(ev.time));
      ApplyPose(*clip, ev.time);
      if (!FireEvent(ev) || !StillCurrent(token, serial)) return;
    }
    time_ = segEnd;
    // Reaching the end exactly counts as finishing the pass.
    if (target < d) break;
    ++passes_;
    // The end pose is applied even when the frame overshoots, so the last keys always take effect
    // before the completion runs.
    ApplyPose(*clip, static_cast<float>(d));
    if (!loop_) {
      finished_ = true;
      // The callback is moved out before the call because it may play a state and set a new
      // onComplete_. Nothing may touch the animator afterwards, since the callback may also have
      // destroyed it.
      std::function<void()> done = std::move(onComplete_);
      onComplete_ = nullptr;
      if (done) CallSafely(done, "completion of " + clip->name);
      return;
    }
    if (onComplete_) {
      // A looping play keeps its callback for the next pass. The copy stays valid if the callback
      // replaces onComplete_ while it runs.
      std::function<void()> done = onComplete_;
      CallSafely(done, "completion of " + clip->name);
      if (!StillCurrent(token, serial)) return;
    }
    target -= d;
    time_ = 0;
    nextEvent_ = 0;
    // With no duration to subtract, target would never shrink and the loop would not end.
    if (d <= 0) return;  // an empty looping clip passes once per frame
    // The remainder is shorter than one pass, so the loop ends after it. The skipped passes fire
    // no events and are not added to passes_.
    if (++passes >= kMaxPassesPerStep) target = std::fmod(target, d);
  }
  ApplyPose(*clip, static_cast<float>(time_));
}

void Animator::ApplyPose(const AnimationClip& clip, float time) {
  // The message text itself is the key, so each distinct problem is logged once per animator
  // instead of every frame.
  auto warnOnce = [this](std::string msg) {
    if (std::find(warned_.begin(), warned_.end(), msg) != warned_.end()) return;
    Log::Warning(msg);
    warned_.push_back(std::move(msg));
  };
  for (const TransformTrack& track : clip.transforms) {
    if (track.keys.empty()) continue;
    // The child is looked up for every pose, so no pointer to it is held between frames.
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) {
      warnOnce("Animator: no object \"" + track.path + "\" under " + name());
      continue;
    }
    const Vector3 v = AnimationClip::Sample(track.keys, time);
    switch (track.channel) {
      case TransformChannel::LocalPosition:
        t->SetLocalPosition(v);
        break;
      case TransformChannel::LocalScale:
        t->SetLocalScale(v);
        break;
      case TransformChannel::LocalRotationZ: {
        // Only z is animated; x and y are read back so that a tilt set elsewhere is kept.
        Vector3 e = t->localEulerAngles();
        t->SetLocalRotation(Quaternion::Euler(e.x, e.y, v.z));
        break;
      }
    }
  }
  for (const FloatTrack& track : clip.floats) {
    auto it = floatHooks_.find(track.property);
    if (it == floatHooks_.end() || !it->second.fn || !it->second.Alive()) {
      warnOnce("Animator: no receiver for track \"" + track.property + "\" on " + name());
      continue;
    }
    // The hook is called through a copy because it may set a new hook for the same property, which
    // would replace the function while it runs.
    auto fn = it->second.fn;
    CallSafely(fn, track.property, AnimationClip::Sample(track.keys, time));
  }
  for (const ColorTrack& track : clip.colors) {
    auto it = colorHooks_.find(track.property);
    if (it == colorHooks_.end() || !it->second.fn || !it->second.Alive()) {
      warnOnce("Animator: no receiver for track \"" + track.property + "\" on " + name());
      continue;
    }
    auto fn = it->second.fn;
    CallSafely(fn, track.property, AnimationClip::Sample(track.keys, time));
  }
}

// An event without receivers returns true, so playback goes on. Receivers still left in the list
// are called even if an earlier one plays another state.
bool Animator::FireEvent(const AnimationEvent& ev) {
  auto it = receivers_.find(ev.name);
  if (it == receivers_.end() || it->second.empty()) {
    std::string msg = "Animator: no receiver for event \"" + ev.name + "\" on " + name();
    if (std::find(warned_.begin(), warned_.end(), msg) == warned_.end()) {
      Log::Warning(msg);
      warned_.push_back(std::move(msg));
    }
    return true;
  }
  const std::weak_ptr<LifeToken> token = Token();
  // Because of the copy, a receiver added during the event waits for the next one, and one
  // unregistered meanwhile is still called if its owner is alive.
  const std::vector<Receiver> list = it->second;  // receivers may register or unregister others
  bool pruned = false;
  for (const Receiver& r : list) {
    // Checked right before each call, since an earlier receiver may have destroyed this one's
    // owner.
    if (r.takesInt ? !r.withInt.Alive() : !r.plain.Alive()) {
      pruned = true;
      continue;
    }
    if (r.takesInt) {
      if (r.withInt.fn) CallSafely(r.withInt.fn, "event " + ev.name, ev.hasInt ? ev.intArg : 0);
    } else if (r.plain.fn) {
      CallSafely(r.plain.fn, "event " + ev.name);
    }
    if (token.expired()) return false;
  }
  // The dead entries are removed from the live list, as the one walked above was only a copy.
  if (pruned) {
    auto jt = receivers_.find(ev.name);
    if (jt != receivers_.end())
      std::erase_if(jt->second, [](const Receiver& r) { return r.takesInt ? !r.withInt.Alive() : !r.plain.Alive(); });
  }
  return true;
}

}  // namespace engine
