/*
 * Stores clips by name, logs recent plays, runs the music fade and ticks registered audio sources.
 * Animate drives the frame: it moves the fade, sends the music voice its volume, ticks the
 * sources, then reaps ended voices. The music voice gets musicVolume_ times musicLevel_, so the
 * set volume and the fade change independently. An empty music_ means no music is current.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr size_t kPlayLogMax = 256;
// Clip names up to this length are logged without allocating.
constexpr size_t kLoggedNameLength = 40;
}  // namespace

AudioSystem::AudioSystem() {
  for (AudioClip& c : BuiltinClips()) clips_.emplace(c.name, std::move(c));
  playLog_.reserve(kPlayLogMax);
  playTimes_.reserve(kPlayLogMax);
  spareNames_.resize(kPlayLogMax);
  for (std::string& s : spareNames_) s.reserve(kLoggedNameLength);
}

AudioSystem& AudioSystem::Get() { return Engine::Current().GetSystem<AudioSystem>(); }

// The returned pointer stays valid while other clips are added, as map nodes don't move; AddClip
// under the same name overwrites the clip it points to.
const AudioClip* AudioSystem::FindClip(std::string_view name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return &it->second;
  if (missingLogged_.insert(std::string(name)).second) Log::Warning("Audio: no clip named \"" + std::string(name) + "\"");
  return nullptr;
}

std::vector<std::string> AudioSystem::ClipNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : clips_) out.push_back(k);
  return out;
}

void AudioSystem::AddClip(std::string name, std::vector<float> mono, int sampleRate, bool loopable) {
  AudioClip c;
  c.name = name;
  c.sampleRate = std::max(1, sampleRate);
  c.length = static_cast<float>(mono.size()) / static_cast<float>(c.sampleRate);
  c.loopable = loopable;
  // Resample to the device rate when needed.
  c.synth = [src = mono, rate = c.sampleRate](std::vector<float>& out, int to) {
    // Takes the nearest earlier source sample: from 22050 to 44100 Hz the count doubles and out[i]
    // is src[i / 2].
    size_t n = static_cast<size_t>(static_cast<double>(src.size()) * to / rate);
    out.resize(n);
    for (size_t i = 0; i < n && !src.empty(); ++i) out[i] = src[std::min(src.size() - 1, i * static_cast<size_t>(rate) / static_cast<size_t>(to))];
  };
  // Moved only now, after src above has taken its own copy.
  c.samples = std::move(mono);
  ForgetChunks(name);
  clips_[name] = std::move(c);
}

// Sounds start inside physics callbacks: the log reuses reserved strings and never allocates there
// (unless a clip's name outgrows its string).
void AudioSystem::NotePlay(const std::string& name) {
  if (playLog_.size() >= kPlayLogMax) {
    // Rotating brings the oldest string to the back, where the assignment reuses its buffer.
    std::rotate(playLog_.begin(), playLog_.begin() + 1, playLog_.end());
    std::rotate(playTimes_.begin(), playTimes_.begin() + 1, playTimes_.end());
    playLog_.back() = name;
    playTimes_.back() = static_cast<double>(Time::realtimeSinceStartup());
    return;
  }
  if (spareNames_.empty()) {
    playLog_.push_back(name);
  } else {
    playLog_.push_back(std::move(spareNames_.back()));
    spareNames_.pop_back();
    playLog_.back() = name;
  }
  playTimes_.push_back(static_cast<double>(Time::realtimeSinceStartup()));
}

void AudioSystem::ClearPlayLog() {
  // Strings go back with their buffers, ready for NotePlay to take again.
  for (std::string& s : playLog_) spareNames_.push_back(std::move(s));
  playLog_.clear();
  playTimes_.clear();
}

void AudioSystem::PlayMusic(std::string_view name, float fadeSeconds, float volume) {
  musicVolume_ = volume;
  // The same music with a live voice isn't restarted: called at level 0.5 during a fade-out, it
  // climbs from 0.5 to 1.
  if (music_ != name || musicVoice_ < 0) {
    StopVoice(musicVoice_);
    musicVoice_ = -1;
    const AudioClip* c = FindClip(name);
    if (!c) {
      music_.clear();
      return;
    }
    music_ = std::string(name);
    musicLevel_ = fadeSeconds > 0 ? 0 : 1;
    musicVoice_ = StartVoice(*c, musicVolume_ * musicLevel_, 1, true);
  }
  // Cancels a stop pending from StopMusic, which would otherwise end the music when this fade
  // finishes.
  musicStopAfterFade_ = false;
  musicFrom_ = musicLevel_;
  musicTo_ = 1;
  musicFadeTime_ = musicFadeLeft_ = std::max(0.0f, fadeSeconds);
  if (musicFadeTime_ <= 0) musicLevel_ = 1;
}

void AudioSystem::StopMusic(float fadeSeconds) {
  if (music_.empty()) return;
  if (fadeSeconds <= 0) {
    StopVoice(musicVoice_);
    musicVoice_ = -1;
    music_.clear();
    musicLevel_ = 0;
    return;
  }
  musicFrom_ = musicLevel_;
  musicTo_ = 0;
  musicFadeTime_ = musicFadeLeft_ = fadeSeconds;
  musicStopAfterFade_ = true;
}

void AudioSystem::Register(AudioSource* s) { sources_.emplace_back(s); }

void AudioSystem::Unregister(AudioSource* s) {
  std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return !r || r.get() == s; });
}

void AudioSystem::Animate(float, float unscaledDt) {
  if (!music_.empty()) {
    if (musicFadeLeft_ > 0) {
      musicFadeLeft_ = std::max(0.0f, musicFadeLeft_ - unscaledDt);
      // Runs from 0 to 1: with 0.5 s left of a 2 s fade it is 0.75, so a fade-out from 1 is at
      // 0.25.
      float t = musicFadeTime_ > 0 ? 1 - musicFadeLeft_ / musicFadeTime_ : 1;
      musicLevel_ = musicFrom_ + (musicTo_ - musicFrom_) * t;
      if (musicFadeLeft_ <= 0 && musicStopAfterFade_) {
        StopMusic(0);
      }
    }
    if (musicVoice_ >= 0) SetVoiceVolume(musicVoice_, musicVolume_ * musicLevel_);
  }
  double now = Engine::Current().timeState().unscaledTime;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  // Ticks run over a copy, so changes to sources_ meanwhile can't invalidate the loop; get() is
  // checked for sources that have died.
  std::vector<Ref<AudioSource>> list = sources_;
  for (auto& s : list)
    if (AudioSource* a = s.get()) a->Tick(now);
  ReapVoices();
}

}  // namespace engine
