/*
 * Plays the pool table's sounds by name through one component. Awake gives each entry in sounds
 * its own source, and the other calls look the entry up by name and pass the request to that
 * source. An entry without a source is skipped, so the list has to be filled before Awake runs.
 */
#include "src/poolgame/Pool_AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"

namespace {
engine::Ref<Pool_AudioManager> g_instance;
}

Pool_AudioManager* Pool_AudioManager::Instance() {
  // The search runs only while the reference is empty, before Awake has set it or after OnDestroy
  // has cleared it.
  if (!g_instance) g_instance = engine::FindObjectOfType<Pool_AudioManager>(true);
  return g_instance.get();
}

std::vector<Pool_AudioManager::Sound> Pool_AudioManager::DefaultSounds() {
  auto s = [](const char* name, const char* clip, float volume = 1, bool loop = false) {
    Sound sound;
    sound.name = name;
    sound.clip = clip;
    sound.volume = volume;
    sound.loop = loop;
    return sound;
  };
  // Callers use the first string and the second picks the clip, so asking for SFX_YourTurn plays
  // SFX_Start. Pitch and playOnAwake keep the struct's defaults.
  return {s("SFX_YourTurn", "SFX_Start"),
          s("SFX_Rack", "SFX_Rack"),
          s("SFX_cue_collision", "SFX_cue_collision"),
          s("SFX_CushionCollision", "SFX_CushionCollision"),
          s("SFX_BallCollision", "SFX_BallCollision"),
          s("SFX_Impact", "SFX_BallTap"),
          s("SFX_Clock", "SFX_Clock", 1, true),
          s("SFX_runner", "whoosh_sound", 0.6f),
          s("SFX_pocket", "SFX_pocket")};
}

void Pool_AudioManager::Awake() {
  g_instance = this;
  for (Sound& sound : sounds) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    // Settings are copied once here. Changing an entry's volume later does not reach its source,
    // which is why SetVolume writes to the source itself.
    source->clip = sound.clip;
    source->volume = sound.volume;
    source->pitch = sound.pitch;
    source->loop = sound.loop;
    source->playOnAwake = sound.playOnAwake;
    sound.source = source;
  }
}

void Pool_AudioManager::OnDestroy() {
  // The check keeps an old instance from clearing the reference to a newer one.
  if (g_instance.get() == this) g_instance.reset();
}

Pool_AudioManager::Sound* Pool_AudioManager::Find(std::string_view name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}
const Pool_AudioManager::Sound* Pool_AudioManager::Find(std::string_view name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void Pool_AudioManager::Play(std::string_view name) {
  Sound* s = Find(name);
  if (!s) {
    LogData::LogWarning("[Pool_AudioManager] No sound named " + std::string(name));
    return;
  }
  // The switch is read only when a sound starts; turning it off does not stop one already playing.
  // Refused starts are not counted.
  if (!StaticData::IsSoundActive() || !s->source) return;
  s->source->Play();
  ++playedCount_;
}

void Pool_AudioManager::Stop(std::string_view name) {
  if (Sound* s = Find(name); s && s->source) s->source->Stop();
}
void Pool_AudioManager::Pause(std::string_view name) {
  if (Sound* s = Find(name); s && s->source) s->source->Pause();
}
void Pool_AudioManager::UnPause(std::string_view name) {
  if (Sound* s = Find(name); s && s->source) s->source->UnPause();
}
void Pool_AudioManager::SetVolume(std::string_view name, float volume) {
  if (Sound* s = Find(name); s && s->source) s->source->volume = volume;
}
void Pool_AudioManager::IsPlaying(std::string_view name) {
  // Safe to call every frame, since a running sound is not restarted.
  if (!Playing(name)) Play(name);
}
bool Pool_AudioManager::Playing(std::string_view name) const {
  const Sound* s = Find(name);
  return s && s->source && s->source->isPlaying();
}
