#pragma once
// Named clips synthesised at start, an output device when one opens (null audio otherwise, never
// an error), voices for audio sources, and music with a fade. The device half is chosen at link
// time: backends/sdl (SDL_mixer) or backends/none (always null audio).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
 public:
  AudioSystem();
  ~AudioSystem() override;

  static AudioSystem& Get();

  int Order() const override { return 900; }
  void Animate(float dt, float unscaledDt) override;

  // Opens the default output device; false (null audio) when there is none.
  bool OpenDevice();
  void CloseDevice();
  bool hasDevice() const { return device_; }

  // nullptr and one log line per missing name.
  const AudioClip* FindClip(std::string_view name);
  bool HasClip(std::string_view name) const { return clips_.count(std::string(name)) != 0; }
  std::vector<std::string> ClipNames() const;
  // Adds or replaces a clip from mono samples.
  void AddClip(std::string name, std::vector<float> mono, int sampleRate, bool loopable = false);

  float masterVolume = 1;

  // Music: one looping clip; a fade moves its level from where it is to the target.
  void PlayMusic(std::string_view clip, float fadeSeconds = 1, float volume = 1);
  void StopMusic(float fadeSeconds = 0);
  void SetMusicVolume(float v) { musicVolume_ = v; }
  float musicVolume() const { return musicVolume_; }
  float musicLevel() const { return musicLevel_; }  // the fade's current level 0..1
  bool musicPlaying() const { return !music_.empty(); }
  const std::string& currentMusic() const { return music_; }

  // Voices (used by AudioSource). Ids stay unique; -1 when nothing plays (no device or no clip).
  int StartVoice(const AudioClip& clip, float volume, float pitch, bool loop);
  void StopVoice(int voice);
  void PauseVoice(int voice, bool paused);
  void SetVoiceVolume(int voice, float volume);

  // Names of the clips started, oldest first (the last 256), for tests and logs.
  const std::vector<std::string>& playLog() const { return playLog_; }
  // Real time since start-up (seconds) at which each entry of playLog started.
  const std::vector<double>& playTimes() const { return playTimes_; }
  void ClearPlayLog();

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);

 private:
  struct Device;
  struct DeviceDeleter {
    void operator()(Device* d) const;  // defined beside the device
  };
  void NotePlay(const std::string& name);
  void ForgetChunks(const std::string& name);  // the device's converted copies of a replaced clip
  void ReapVoices();                           // voices whose sound has ended
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::set<std::string, std::less<>> missingLogged_;
  std::vector<std::string> playLog_;
  std::vector<std::string> spareNames_;  // reserved strings the log takes its entries from
  std::vector<double> playTimes_;
  std::vector<Ref<AudioSource>> sources_;
  bool device_ = false;
  std::unique_ptr<Device, DeviceDeleter> dev_;
  std::string music_;
  int musicVoice_ = -1;
  float musicVolume_ = 1, musicLevel_ = 0, musicFrom_ = 0, musicTo_ = 0, musicFadeTime_ = 0, musicFadeLeft_ = 0;
  bool musicStopAfterFade_ = false;
};

}  // namespace engine
