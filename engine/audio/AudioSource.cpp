/*
 * Tracks one main clip through stopped, scheduled, playing and paused states on the engine's
 * unscaled clock, and asks AudioSystem for the voices that sound. Timing doesn't depend on the
 * voice: with no device voice_ is -1 and the state still runs its course. Tick starts due plays,
 * ends finished ones and pushes volume changes. One-shots sit outside this state; their ids are
 * remembered so that Stop can end them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
double Now() { return Engine::Current().timeState().unscaledTime; }
// Real seconds the clip takes at this pitch: 2 s at pitch 2 lasts 1 s. The 0.05 floor avoids
// dividing by zero and caps the stretch at 20 times.
float ClipLength(const AudioClip& c, float pitch) { return c.length / std::max(0.05f, pitch); }
}  // namespace

AudioSource::AudioSource() {
  if (Engine* e = Engine::TryCurrent()) e->GetSystem<AudioSystem>().Register(this);
}

AudioSource::~AudioSource() {
  if (Engine* e = Engine::TryCurrent())
    if (AudioSystem* a = e->FindSystem<AudioSystem>()) {
      a->StopVoice(voice_);
      for (int v : oneShots_) a->StopVoice(v);
      a->Unregister(this);
    }
}

void AudioSource::Awake() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::StartVoice(double now) {
  AudioSystem& a = AudioSystem::Get();
  a.StopVoice(voice_);
  voice_ = -1;
  const AudioClip* c = a.FindClip(clip);
  if (!c) {
    state_ = State::Stopped;
    return;
  }
  length_ = ClipLength(*c, pitch);
  startAt_ = now;
  state_ = State::Playing;
  appliedVolume_ = EffectiveVolume();
  voice_ = a.StartVoice(*c, appliedVolume_, pitch, loop);
}

void AudioSource::Play() {
  if (clip.empty()) return;
  StartVoice(Now());
}

void AudioSource::PlayDelayed(float seconds) {
  if (clip.empty()) return;
  AudioSystem& a = AudioSystem::Get();
  const AudioClip* c = a.FindClip(clip);
  a.StopVoice(voice_);
  voice_ = -1;
  if (!c) {
    state_ = State::Stopped;
    return;
  }
  if (seconds <= 0) {
    StartVoice(Now());
    return;
  }
  length_ = ClipLength(*c, pitch);
  startAt_ = Now() + seconds;
  state_ = State::Scheduled;
}

void AudioSource::PlayOneShot(std::string_view name, float volumeScale) {
  AudioSystem& a = AudioSystem::Get();
  const AudioClip* c = a.FindClip(name.empty() ? std::string_view(clip) : name);
  if (!c) return;
  float v = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
  int voice = a.StartVoice(*c, v, pitch, false);
  if (voice >= 0) {
    // With 17 ids remembered, the oldest is dropped before the new one goes in, so the list stays
    // bounded.
    if (oneShots_.size() > 16) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(voice);
  }
}

void AudioSource::Pause() {
  if (state_ == State::Playing) {
    pausedAt_ = Now() - startAt_;
    state_ = State::Paused;
    AudioSystem::Get().PauseVoice(voice_, true);
  } else if (state_ == State::Scheduled) {
    // Paused 1 s into a 3 s delay, this gives -2; UnPause at time 10 then sets startAt_ to 12, and
    // the sign sends it back to Scheduled.
    pausedAt_ = Now() - startAt_;  // negative: still waiting
    state_ = State::Paused;
  }
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  double now = Now();
  startAt_ = now - pausedAt_;
  if (pausedAt_ < 0) {
    state_ = State::Scheduled;
    return;
  }
  state_ = State::Playing;
  AudioSystem::Get().PauseVoice(voice_, false);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  StopVoices();
}

void AudioSource::StopVoices() {
  Engine* e = Engine::TryCurrent();
  AudioSystem* a = e ? e->FindSystem<AudioSystem>() : nullptr;
  if (a) {
    a->StopVoice(voice_);
    for (int v : oneShots_) a->StopVoice(v);
  }
  voice_ = -1;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  switch (state_) {
    case State::Scheduled:
      return true;
    case State::Playing:
      return loop || Now() < startAt_ + length_;
    default:
      return false;
  }
}

float AudioSource::time() const {
  double t = 0;
  if (state_ == State::Playing) t = Now() - startAt_;
  else if (state_ == State::Paused) t = std::max(0.0, pausedAt_);
  else return 0;
  if (length_ <= 0) return 0;
  if (loop) t = std::fmod(t, static_cast<double>(length_));
  // Scales real seconds to clip seconds: a 4 s clip at pitch 2 has length_ 2, and after 1 s this
  // gives 2.
  return static_cast<float>(std::min(t, static_cast<double>(length_)) * std::max(0.05f, pitch));
}

void AudioSource::Tick(double now) {
  if (state_ == State::Scheduled && now >= startAt_) {
    // StartVoice sets startAt_ to now; taking the lateness off again restores the planned start.
    // Due at 10.00 and ticked at 10.02, it stays 10.00.
    double late = now - startAt_;
    StartVoice(now);
    startAt_ = now - late;
  }
  if (state_ == State::Playing && !loop && now >= startAt_ + length_) {
    state_ = State::Stopped;
    // The id is let go without StopVoice, so the end of the sound isn't cut off.
    voice_ = -1;
  }
  float v = EffectiveVolume();
  if (voice_ >= 0 && v != appliedVolume_) {
    AudioSystem::Get().SetVoiceVolume(voice_, v);
    appliedVolume_ = v;
  }
}

}  // namespace engine
