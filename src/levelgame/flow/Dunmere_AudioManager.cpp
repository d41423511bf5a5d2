/*
 * Each entry of the sound table gets its own audio source on this object when it wakes, and later
 * calls look the entry up by name and act on that source. Calls that start a sound first check the
 * sound setting; those that pause, resume, stop or set a volume do not, so a sound already running
 * can still be controlled after the setting is switched off.
 */
#include "src/levelgame/flow/Dunmere_AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"

namespace {
engine::Ref<Dunmere_AudioManager> instance;
}  // namespace

Dunmere_AudioManager* Dunmere_AudioManager::Instance() { return instance.get(); }

// The latest one to wake becomes the instance, replacing an earlier one.
void Dunmere_AudioManager::Awake() {
  instance = this;
  GetSources();
}

void Dunmere_AudioManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void Dunmere_AudioManager::GetSources() { AddSoundSources(gameObject(), sounds); }

// The first entry with the name wins. The result points into the sounds vector, so it must not be
// kept across a change to that vector.
Sound* Dunmere_AudioManager::Find(std::string_view name) {
  auto it = std::find_if(sounds.begin(), sounds.end(), [name](const Sound& s) { return s.name == name; });
  if (it == sounds.end() || !it->source) {
    LogData::LogWarning("Sound not found: " + std::string(name));
    return nullptr;
  }
  return &*it;
}

void Dunmere_AudioManager::Play(std::string_view name) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name)) s->source->Play();
}

void Dunmere_AudioManager::Play(std::string_view name, float volume) {
  if (!StaticData::IsSoundActive()) return;
  // The volume is divided by the source's own so that the product of both is the level asked for:
  // 0.3 on a source at 0.6 passes 0.5. The floor of 0.01 avoids a division by zero on a muted
  // source.
  if (Sound* s = Find(name)) s->source->PlayOneShot(s->source->clip, volume / std::max(0.01f, s->source->volume));
}

void Dunmere_AudioManager::SetVolume(std::string_view name, float volume) {
  if (Sound* s = Find(name)) s->source->volume = volume;
}

void Dunmere_AudioManager::Pause(std::string_view name) {
  if (Sound* s = Find(name)) s->source->Pause();
}

// Returns no answer: it starts the sound if it is not already running, so repeated calls do not
// restart it.
void Dunmere_AudioManager::IsPlaying(std::string_view name) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name); s && !s->source->isPlaying()) s->source->Play();
}

void Dunmere_AudioManager::UnPause(std::string_view name) {
  if (Sound* s = Find(name)) s->source->UnPause();
}

void Dunmere_AudioManager::Stop(std::string_view name) {
  if (Sound* s = Find(name)) s->source->Stop();
}

void Dunmere_AudioManager::ButtonClick() {
  LogData::Log("audioclick");
  Play("Button");
}
