#pragma once
// The game's sound player: a table of named sounds, each with its own audio source, and the
// music. Sound effects play only while "sound_enable" is 0, the music only while "music_enable"
// is 0 (a missing key reads as 0: both on). One manager lives for the whole session.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
}

// One named sound and the source made for it at start.
struct Sound {
  std::string name;
  std::string clip;  // the engine clip it plays (empty: the name)
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  engine::Ref<engine::AudioSource> source;
};

// Gives each sound a source of its own on `owner`, with the sound's clip, volume, pitch and loop.
void AddSoundSources(engine::GameObject& owner, std::vector<Sound>& sounds);

class Kelvra_AudioManager : public engine::Component {
 public:
  std::vector<Sound> sounds = DefaultSounds();
  engine::Ref<engine::AudioSource> musicSource;
  std::string musicClip = "Music";
  engine::Tween fadeTweenCase;
  float FadeDuration = 1.5f;  // seconds
  float musicVolume = 0.35f;

  static Kelvra_AudioManager* Instance();
  // The session's manager, created (kept across scene loads) when there is none.
  static Kelvra_AudioManager* Ensure();
  // The level game's named sounds with volumes balanced against each other.
  static std::vector<Sound> DefaultSounds();
  // Points the popups', scenes', settings' and level game's sound hooks at the session manager.
  static void InstallHooks();

  void Play(std::string_view name);
  void PlayOneShot(std::string_view name);
  void SetVolume(std::string_view name, float volume);
  // One frame's step of the source's volume toward 0 at speed 0.2.
  void SetStop(std::string_view name);
  void Set3DVolumes(std::string_view name, float blend);
  void Pause(std::string_view name);
  void UnPause(std::string_view name);
  void Stop(std::string_view name);
  // Plays the sound unless it is already playing (sound on only).
  void IsPlaying(std::string_view name);
  // Whether the sound's source is playing now.
  bool IsSourcePlaying(std::string_view name) const;
  void ButtonClick() { Play("ButtonClick"); }
  void ButtonClose() { Play("ButtonClose"); }

  void PlayMusic();
  void EnableMusic();
  void DisableMusic();
  void FadeToVolume(float target);

  // The sound called `name`, or nullptr (logged once per name).
  Sound* Find(std::string_view name);
  const Sound* Find(std::string_view name) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Tamsel_GetSources();
  bool started_ = false;
};
