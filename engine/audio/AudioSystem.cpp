#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr size_t kPlayLogMax = 256;
// Clip names up to this length are logged without allocating.
constexpr size_t kLoggedNameLength = 40;
}  // namespace

// The open mixer: converted chunks per (clip, pitch step) and the voice on each channel.
struct AudioSystem::Device {
  int rate = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  struct Chunk {
    std::vector<uint8_t> data;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<std::string, int>, Chunk> chunks;
  int channelVoice[kChannels];
  int nextVoice = 1;

  Device() { std::fill(std::begin(channelVoice), std::end(channelVoice), -1); }
  ~Device() {
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks)
      if (c.chunk) Mix_FreeChunk(c.chunk);
  }

  int ChannelOf(int voice) const {
    if (voice < 0) return -1;
    for (int i = 0; i < kChannels; ++i)
      if (channelVoice[i] == voice) return i;
    return -1;
  }

  Mix_Chunk* Get(AudioClip& clip, float pitch) {
    int step = std::clamp(static_cast<int>(std::lround(pitch * 20)), 1, 80);
    auto key = std::make_pair(clip.name, step);
    auto it = chunks.find(key);
    if (it != chunks.end()) return it->second.chunk;
    if (clip.sampleRate != rate || clip.samples.empty()) {
      if (clip.synth) {
        clip.samples.clear();
        clip.synth(clip.samples, rate);
        clip.sampleRate = rate;
      }
    }
    if (clip.samples.empty()) return nullptr;
    // Resample for the pitch (linear), then convert to the device's format.
    float speed = static_cast<float>(step) / 20.0f;
    std::vector<float> mono;
    if (step == 20) {
      mono = clip.samples;
    } else {
      size_t n = static_cast<size_t>(static_cast<float>(clip.samples.size()) / speed);
      mono.resize(n);
      for (size_t i = 0; i < n; ++i) {
        float src = static_cast<float>(i) * speed;
        size_t a = static_cast<size_t>(src);
        float f = src - static_cast<float>(a);
        float s0 = clip.samples[std::min(a, clip.samples.size() - 1)];
        float s1 = clip.samples[std::min(a + 1, clip.samples.size() - 1)];
        mono[i] = s0 + (s1 - s0) * f;
      }
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0) return nullptr;
    Chunk c;
    size_t bytes = mono.size() * sizeof(float);
    c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.data.data(), mono.data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* out = c.chunk;
    chunks.emplace(key, std::move(c));
    return out;
  }
};

AudioSystem::AudioSystem() {
  for (AudioClip& c : BuiltinClips()) clips_.emplace(c.name, std::move(c));
  playLog_.reserve(kPlayLogMax);
  playTimes_.reserve(kPlayLogMax);
  spareNames_.resize(kPlayLogMax);
  for (std::string& s : spareNames_) s.reserve(kLoggedNameLength);
}

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() { return Engine::Current().GetSystem<AudioSystem>(); }

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are silent");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("Audio: cannot open the device (") + Mix_GetError() + "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  dev_ = std::make_unique<Device>();
  int channels = 2;
  Mix_QuerySpec(&dev_->rate, &dev_->format, &channels);
  dev_->channels = channels;
  Mix_AllocateChannels(kChannels);
  device_ = true;
  Log::Info("Audio: device open at " + std::to_string(dev_->rate) + " Hz");
  return true;
}

void AudioSystem::CloseDevice() {
  if (!device_) return;
  dev_.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
  musicVoice_ = -1;
}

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
    size_t n = static_cast<size_t>(static_cast<double>(src.size()) * to / rate);
    out.resize(n);
    for (size_t i = 0; i < n && !src.empty(); ++i) out[i] = src[std::min(src.size() - 1, i * static_cast<size_t>(rate) / static_cast<size_t>(to))];
  };
  c.samples = std::move(mono);
  if (dev_) {
    for (auto it = dev_->chunks.begin(); it != dev_->chunks.end();) {
      if (it->first.first == name) {
        Mix_FreeChunk(it->second.chunk);
        it = dev_->chunks.erase(it);
      } else {
        ++it;
      }
    }
  }
  clips_[name] = std::move(c);
}

// Sounds start inside physics callbacks: the log reuses reserved strings and never allocates there
// (unless a clip's name outgrows its string).
void AudioSystem::NotePlay(const std::string& name) {
  if (playLog_.size() >= kPlayLogMax) {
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
  for (std::string& s : playLog_) spareNames_.push_back(std::move(s));
  playLog_.clear();
  playTimes_.clear();
}

int AudioSystem::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
  NotePlay(clip.name);
  if (!dev_) return -1;
  Mix_Chunk* chunk = dev_->Get(const_cast<AudioClip&>(clip), pitch);
  if (!chunk) return -1;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  int voice = dev_->nextVoice++;
  dev_->channelVoice[ch] = voice;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume * masterVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return voice;
}

void AudioSystem::StopVoice(int voice) {
  if (!dev_) return;
  int ch = dev_->ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  dev_->channelVoice[ch] = -1;
}

void AudioSystem::PauseVoice(int voice, bool paused) {
  if (!dev_) return;
  int ch = dev_->ChannelOf(voice);
  if (ch < 0) return;
  if (paused) Mix_Pause(ch);
  else Mix_Resume(ch);
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
  if (!dev_) return;
  int ch = dev_->ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume * masterVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::PlayMusic(std::string_view name, float fadeSeconds, float volume) {
  musicVolume_ = volume;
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
  std::vector<Ref<AudioSource>> list = sources_;
  for (auto& s : list)
    if (AudioSource* a = s.get()) a->Tick(now);
  if (dev_)
    for (int ch = 0; ch < kChannels; ++ch)
      if (dev_->channelVoice[ch] >= 0 && !Mix_Playing(ch)) dev_->channelVoice[ch] = -1;
}

}  // namespace engine
