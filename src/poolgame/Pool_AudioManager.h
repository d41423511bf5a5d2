#pragma once
// The pool scene's named sounds, each with its own source. Play honours the game's sound switch.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
}

class Pool_AudioManager : public engine::Component {
 public:
  // One named sound of the table (its own type: the level game has another).
  struct Sound {
    std::string name;
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    engine::Ref<engine::AudioSource> source;
  };

  static Pool_AudioManager* Instance();
  std::vector<Sound> sounds;

  void Awake() override;
  void OnDestroy() override;
  void Play(std::string_view name);
  void Stop(std::string_view name);
  void Pause(std::string_view name);
  void UnPause(std::string_view name);
  void SetVolume(std::string_view name, float volume);
  // Starts the sound unless it is already playing.
  void IsPlaying(std::string_view name);
  bool Playing(std::string_view name) const;
  // How many sounds have started so far.
  size_t playedCount() const { return playedCount_; }

  // The shipped list: every sound the mode plays, each on a built-in clip.
  static std::vector<Sound> DefaultSounds();

 private:
  Sound* Find(std::string_view name);
  const Sound* Find(std::string_view name) const;
  size_t playedCount_ = 0;
};
