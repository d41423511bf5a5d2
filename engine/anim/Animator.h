#pragma once
// Animator: plays named clips as states on its object, with a light state machine (bools,
// triggers, transitions written in code) and named events that the object's components receive.
//
// Timing: advanced once per frame after the tweens, on scaled time (or unscaled), times speed.
// Every event of a pass fires exactly once, in time order, even across a long frame; events at a
// clip's end fire before the play's completion callback. Stop() pauses where it is; StartPlayback()
// resumes without re-firing anything. Disabling the component (or its object) resets to the default
// state on re-enable unless keepStateOnDisable; parameters keep their values, triggers are cleared.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorCondition {
  enum class Kind { Bool, Trigger, Finished };
  Kind kind = Kind::Bool;
  std::string parameter;
  bool value = true;
  static AnimatorCondition If(std::string boolName, bool value = true) {
    return {Kind::Bool, std::move(boolName), value};
  }
  static AnimatorCondition Trigger(std::string name) { return {Kind::Trigger, std::move(name), true}; }
  // The current clip has reached its end (a looping clip: its first pass).
  static AnimatorCondition Finished() { return {Kind::Finished, {}, true}; }
};

class Animator : public Component {
 public:
  static constexpr std::string_view kAnyState = "*";

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

  // States: one per clip, named after it (a clip of the same name replaces the old one).
  void AddClip(AnimationClip clip);
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  bool HasState(std::string_view name) const;
  // Entered when the animator first runs and after a re-enable. None by default.
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  // From a state (or kAnyState, which never re-enters the target) to another when every condition
  // holds; checked in order once per frame before advancing. Consumes the triggers it tested.
  void AddTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions);

  // Plays a state from its start, or continues it when it is already the current state (a finished
  // one-shot stays finished: pass a time to replay). onComplete runs at the end of each pass.
  void Play(std::string_view state, std::function<void()> onComplete = nullptr);
  // Plays a state from normalizedTime (0..1 of its duration), even when it is the current one.
  void Play(std::string_view state, float normalizedTime, std::function<void()> onComplete = nullptr);
  // Same, with the clip's loop flag replaced for this play (for players built on the animator).
  void PlayWithLoop(std::string_view state, bool loop, float normalizedTime, std::function<void()> onComplete);
  void Stop() { stopped_ = true; }
  void StartPlayback() { stopped_ = false; }
  bool IsStopped() const { return stopped_; }
  // A state is advancing: enabled, not stopped, not a finished one-shot.
  bool IsPlaying() const;
  const std::string& GetCurrentState() const;
  bool IsInState(std::string_view name) const { return current_ && current_->name == name; }
  // Time in the state over its duration: the integer part counts finished passes; a finished
  // one-shot reads 1.
  float normalizedTime() const;
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s > 0 ? s : 0; }

  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
  void ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
  bool GetTrigger(std::string_view name) const;

  // Event receivers, called in registration order. An event with an int argument also reaches
  // plain receivers; an int receiver of a plain event gets 0. With an owner, a receiver is dropped
  // once the owner is destroyed.
  void RegisterEvent(std::string name, std::function<void()> fn, const Object* owner = nullptr);
  void RegisterEvent(std::string name, std::function<void(int)> fn, const Object* owner = nullptr);
  void UnregisterEvents(const Object* owner);
  // Receivers of named float and colour tracks ("alpha", "color"), one per property.
  void SetFloatHook(std::string property, std::function<void(float)> fn, const Object* owner = nullptr);
  void SetColorHook(std::string property, std::function<void(Color)> fn, const Object* owner = nullptr);

  // One frame (called by AnimatorSystem): picks the clock from updateMode.
  void Step(float scaledDt, float unscaledDt);

  void Awake() override;
  void OnEnable() override;

 private:
  template <class F>
  struct Bound {
    F fn;
    const Object* owner = nullptr;
    std::weak_ptr<LifeToken> token;
    bool Alive() const { return !owner || (!token.expired() && !owner->IsDestroying()); }
  };
  struct Receiver {
    Bound<std::function<void()>> plain;
    Bound<std::function<void(int)>> withInt;
    bool takesInt = false;
  };
  struct Transition {
    std::string from, to;
    std::vector<AnimatorCondition> conditions;
  };

  std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
  void Enter(std::shared_ptr<const AnimationClip> clip, float normalizedTime, bool loop,
             std::function<void()> onComplete);
  bool TryTransition();
  void Advance(double dt);
  void ApplyPose(const AnimationClip& clip, float time);
  bool FireEvent(const AnimationEvent& ev);  // false when this animator was freed meanwhile
  bool StillCurrent(const std::weak_ptr<LifeToken>& token, uint64_t serial) const;

  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::vector<Transition> transitions_;
  std::string defaultState_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, std::vector<Receiver>, std::less<>> receivers_;
  std::map<std::string, Bound<std::function<void(float)>>, std::less<>> floatHooks_;
  std::map<std::string, Bound<std::function<void(Color)>>, std::less<>> colorHooks_;
  std::vector<std::string> warned_;

  std::shared_ptr<const AnimationClip> current_;
  bool loop_ = false;
  double time_ = 0;       // seconds into the current pass
  int64_t passes_ = 0;    // finished passes
  size_t nextEvent_ = 0;  // next event of the current pass
  bool finished_ = false;
  bool stopped_ = false;
  bool enabledBefore_ = false;
  uint64_t serial_ = 0;  // bumped by every play
  float speed_ = 1;
  std::function<void()> onComplete_;
};

}  // namespace engine
