#pragma once
// Sound relay for animation events on an animated object: a one-off sound after a delay and a
// looping sound, both only while sound effects are on.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class AnimatorEvents : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> AreaItem_UnlockedParticle;  // not read
  bool is_last_area_items = false;                                             // not read
  engine::Ref<engine::Animator> Animator;
  engine::Ref<engine::AudioSource> loop_audiosource;
  engine::Ref<engine::AudioSource> audiosource;
  float DelaySeconds = 0;  // seconds before play_area_sound's sound

  void play_area_sound();
  // The delay is not used: the loop starts at once.
  void start_infinite_sounds(float delay);

  void Start() override;
  void OnEnable() override;
};
