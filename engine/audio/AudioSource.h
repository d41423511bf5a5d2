#pragma once
// Plays a named clip from an object: volume, pitch, loop, mute, delayed start, pause, one-shots.
// isPlaying follows the clip's length on the engine's unscaled time, with or without a device.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::string clip;  // clip name
  float volume = 1;
  float pitch = 1;   // speeds the clip up or down (and shortens or lengthens it)
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float spatialBlend = 0;  // kept for callers; the game is 2D and this changes nothing

  void Play();
  void PlayDelayed(float seconds);
  // The clip `name` once over whatever plays (empty: this source's clip); isPlaying is unchanged.
  void PlayOneShot(std::string_view name, float volumeScale = 1);
  void Pause();
  void UnPause();
  void Stop();
  // Playing or waiting for a delayed start; false while paused.
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip (0 when stopped).
  float time() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio system once a frame: starts delayed plays, applies volume changes.
  void Tick(double now);

 private:
  enum class State { Stopped, Scheduled, Playing, Paused };
  float EffectiveVolume() const;
  void StartVoice(double now);
  void StopVoices();
  State state_ = State::Stopped;
  double startAt_ = 0;    // unscaled time the clip started (or will start)
  double pausedAt_ = 0;   // seconds into the clip when paused
  float length_ = 0;      // of the playing clip, at its pitch
  int voice_ = -1;
  std::vector<int> oneShots_;
  float appliedVolume_ = -1;
};

}  // namespace engine
