/*
 * Forwards named-animation calls to an Animator on the same object, found or created on first
 * need. Awake records the object's local transform, which SetToSetupPose later writes back, so
 * Awake has to run before that reset. Calls that add clips or change playback settings go through
 * Require and may create the Animator, while queries and ClearTracks work without one.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const std::string kNone;
}

void SkeletonAnimation::Awake() {
  Transform& t = transform();
  setupPosition_ = t.localPosition();
  setupScale_ = t.localScale();
  setupRotation_ = t.localRotation();
  Require();
}

// Looks the component up again whenever the cached reference is empty, for example before Awake.
Animator* SkeletonAnimation::Require() {
  if (!animator_) animator_ = gameObject().GetOrAddComponent<Animator>();
  return animator_.get();
}

void SkeletonAnimation::AddAnimation(AnimationClip clip) {
  if (Animator* a = Require()) a->AddClip(std::move(clip));
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return animator_ && animator_->HasState(name); }

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop, std::function<void()> onComplete) {
  if (track != 0) {
    Log::Warning("SkeletonAnimation: only track 0 is supported on " + this->name());
    return false;
  }
  Animator* a = Require();
  if (!a || !a->HasState(name)) {
    Log::Warning("SkeletonAnimation: no animation \"" + std::string(name) + "\" on " + this->name());
    return false;
  }
  a->PlayWithLoop(name, loop, 0, std::move(onComplete));
  return true;
}

void SkeletonAnimation::ClearTracks() {
  if (animator_) animator_->Stop();
}

void SkeletonAnimation::SetToSetupPose() {
  // Stopped first, so a clip still playing can't write over the restored transform on its next
  // step.
  ClearTracks();
  Transform& t = transform();
  t.SetLocalPosition(setupPosition_);
  t.SetLocalScale(setupScale_);
  t.SetLocalRotation(setupRotation_);
}

// Returns a reference, so the no-animator case needs the static kNone rather than a temporary.
const std::string& SkeletonAnimation::CurrentAnimation() const {
  return animator_ ? animator_->GetCurrentState() : kNone;
}

bool SkeletonAnimation::IsPlaying() const { return animator_ && animator_->IsPlaying(); }

float SkeletonAnimation::timeScale() const { return animator_ ? animator_->speed() : 1.0f; }

void SkeletonAnimation::SetTimeScale(float s) {
  if (Animator* a = Require()) a->SetSpeed(s);
}

void SkeletonAnimation::SetUnscaledTime(bool unscaled) {
  if (Animator* a = Require()) a->updateMode = unscaled ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
}

}  // namespace engine
