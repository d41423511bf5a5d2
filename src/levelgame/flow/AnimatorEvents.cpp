/*
 * Animation events call in here by method name; the sound setting is read at each event, so a
 * change applies from the next one.
 */
#include "src/levelgame/flow/AnimatorEvents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "src/common/StaticData.h"

void AnimatorEvents::Start() { Animator = GetComponent<engine::Animator>(); }

// The reference is filled in Start, so an enable before that may find it empty.
void AnimatorEvents::OnEnable() {
  if (Animator) Animator->SetEnabled(true);
}

void AnimatorEvents::play_area_sound() {
  if (StaticData::IsSoundActive() && audiosource) audiosource->PlayDelayed(DelaySeconds);
}

void AnimatorEvents::start_infinite_sounds(float) {
  if (!StaticData::IsSoundActive() || !loop_audiosource) return;
  loop_audiosource->volume = 0.5f;
  loop_audiosource->Play();
}
