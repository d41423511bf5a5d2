// AudioSystem's device half on SDL_mixer: the open mixer, its converted chunks and the voices on
// its channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
}  // namespace

// The open mixer: converted chunks per (clip, pitch step) and the voice on each channel.
struct AudioSystem::Device {
  int rate = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  // chunk plays straight from data's buffer without a copy, so data must stay unchanged and
  // outlive chunk. Moving a Chunk into the map keeps the buffer's address.
  struct Chunk {
    std::vector<uint8_t> data;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<std::string, int>, Chunk> chunks;
  int channelVoice[kChannels];
  // Voice numbers only count up, so a number kept after its sound ended matches no channel instead
  // of a later sound.
  int nextVoice = 1;

  Device() { std::fill(std::begin(channelVoice), std::end(channelVoice), -1); }
  // Channels halt first, then the mixer chunks go, and last the map frees the sample buffers they
  // pointed into. The mixer must still be open here, which is why CloseDevice resets dev_ before
  // Mix_CloseAudio.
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

  // Looks up or builds the chunk for a clip at a pitch rounded to steps of 0.05, from 0.05 to 4:
  // pitch 1.52 gives lround(30.4) = 30, so 1.5. Null means nothing to play or a failed conversion;
  // failures are not cached and are tried again next time.
  Mix_Chunk* Get(AudioClip& clip, float pitch) {
    int step = std::clamp(static_cast<int>(std::lround(pitch * 20)), 1, 80);
    auto key = std::make_pair(clip.name, step);
    auto it = chunks.find(key);
    if (it != chunks.end()) return it->second.chunk;
    // A clip with a generator is rendered at the device's rate and the result is kept in the clip
    // itself, so later pitches reuse it.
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
      // At speed 1.5, 3000 samples become 2000; output 1 reads position 1.5, halfway between
      // samples 1 and 2. The min calls repeat the last sample at the end.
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
    // Conversion works in place and can grow the data on the way, so the buffer gets len_mult
    // times the input size first and is cut to the real length after.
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

void AudioSystem::DeviceDeleter::operator()(Device* d) const { delete d; }

AudioSystem::~AudioSystem() { CloseDevice(); }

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
  dev_.reset(new Device());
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

int AudioSystem::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
  NotePlay(clip.name);
  if (!dev_) return -1;
  Mix_Chunk* chunk = dev_->Get(const_cast<AudioClip&>(clip), pitch);
  if (!chunk) return -1;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  int voice = dev_->nextVoice++;
  dev_->channelVoice[ch] = voice;
  // Volume 0.5 with masterVolume 0.5 gives 0.25 * 128 = 32. The product is taken now, so a later
  // masterVolume change reaches this voice only through SetVoiceVolume.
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
  if (paused)
    Mix_Pause(ch);
  else
    Mix_Resume(ch);
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
  if (!dev_) return;
  int ch = dev_->ChannelOf(voice);
  if (ch >= 0)
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume * masterVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioSystem::ForgetChunks(const std::string& name) {
  if (!dev_) return;
  for (auto it = dev_->chunks.begin(); it != dev_->chunks.end();) {
    if (it->first.first == name) {
      // Mix_FreeChunk also halts channels playing the chunk, so it must come before erase frees
      // the samples.
      Mix_FreeChunk(it->second.chunk);
      it = dev_->chunks.erase(it);
    } else {
      ++it;
    }
  }
}

// Paused channels still count as playing for Mix_Playing, so a paused voice keeps its number.
void AudioSystem::ReapVoices() {
  if (!dev_) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (dev_->channelVoice[ch] >= 0 && !Mix_Playing(ch)) dev_->channelVoice[ch] = -1;
}

}  // namespace engine
