// AudioSystem's device half for programs built without an audio library: no device ever opens,
// so every sound is silent; the play log is kept as with a device.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

struct AudioSystem::Device {};

void AudioSystem::DeviceDeleter::operator()(Device* d) const { delete d; }

AudioSystem::~AudioSystem() { CloseDevice(); }

bool AudioSystem::OpenDevice() {
  Log::Info("Audio: no audio library in this program; sounds are silent");
  return false;
}

void AudioSystem::CloseDevice() {
  dev_.reset();
  device_ = false;
  musicVoice_ = -1;
}

int AudioSystem::StartVoice(const AudioClip& clip, float, float, bool) {
  NotePlay(clip.name);
  return -1;
}

void AudioSystem::StopVoice(int) {}
void AudioSystem::PauseVoice(int, bool) {}
void AudioSystem::SetVoiceVolume(int, float) {}
void AudioSystem::ForgetChunks(const std::string&) {}
void AudioSystem::ReapVoices() {}

}  // namespace engine
