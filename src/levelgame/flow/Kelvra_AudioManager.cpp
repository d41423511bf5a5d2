/*
 * Keeps one audio manager alive across scenes and connects the game's sound hooks to it. On waking
 * it creates a source for each sound in its table plus one for music. Effects are found by name
 * and started only while the sound setting is on, while music has its own setting, source and
 * volume fade. The hooks fetch the manager at each call, creating it when needed, so their callers
 * need no reference to it.
 */
#include "src/levelgame/flow/Kelvra_AudioManager.h"

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/tween/ValueTween.h"
#include "src/common/LogData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/startup/SceneChangeHooks.h"
#include "src/ui/PopupHooks.h"
#include "src/ui/SettingHooks.h"

namespace {

engine::Ref<Kelvra_AudioManager> instance;

std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

// The name doubles as the clip name, pitch is 1, and the source stays empty until AddSoundSources
// fills it. Names must be unique, since a lookup stops at the first match.
std::vector<Sound> Kelvra_AudioManager::DefaultSounds() {
  // Volumes balance the clips (all made at the same peak) against each other: interface clicks
  // and table knocks sit under the rewards; callers that set a volume themselves override these.
  struct Row {
    const char* name;
    float volume;
    bool loop;
  };
  static const Row rows[] = {
      {"ButtonClick", 0.6f, false},
      {"ButtonClose", 0.6f, false},
      {"SFX_Start", 0.5f, false},
      {"SFX_cue_collision", 0.8f, false},
      {"SFX_Rack", 0.45f, false},
      {"SFX_BallCollision", 0.7f, false},
      {"SFX_CushionCollision", 0.6f, false},
      {"SFX_pocket", 0.8f, false},
      {"SFX_BallTap", 0.5f, false},
      {"CollectItems", 0.3f, false},
      {"SFX_IncCoins", 0.3f, false},
      {"SFX_Clock", 0.4f, false},
      {"Shot perform", 0.7f, false},
      {"Ball left", 0.5f, false},
      {"LevelComplete", 0.6f, false},
      {"StarSound", 0.6f, false},
      {"FireWorks", 0.5f, false},
      {"LengthBooster", 0.6f, false},
      {"undo_sound", 0.6f, false},
      {"lightning_strike_sound", 0.7f, false},
      {"whoosh_sound", 0.5f, false},
      {"Claim reword", 0.7f, false},
      {"Tournament star", 0.7f, false},
  };
  std::vector<Sound> out;
  for (const Row& r : rows) out.push_back(Sound{r.name, r.name, r.volume, 1, r.loop, {}});
  return out;
}

Kelvra_AudioManager* Kelvra_AudioManager::Instance() { return instance.get(); }

// A manager already being destroyed counts as gone, and a new one is made in its place. Without a
// running engine the result is null, which callers have to check.
Kelvra_AudioManager* Kelvra_AudioManager::Ensure() {
  if (Kelvra_AudioManager* m = instance.get(); m && !m->IsDestroying()) return m;
  if (!engine::Engine::TryCurrent()) return nullptr;
  engine::GameObject* go = engine::GameObject::Create("AudioManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<Kelvra_AudioManager>();
}

// A duplicate destroys its object before any sources are added. An instance that is being
// destroyed does not block the newcomer, which takes its place.
void Kelvra_AudioManager::Awake() {
  if (Kelvra_AudioManager* other = instance.get(); other && other != this && !other->IsDestroying()) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  Tamsel_GetSources();
}

void Kelvra_AudioManager::Start() {
  // A duplicate waiting for its destruction must not start music, and started_ keeps a repeated
  // Start from fading the music in again.
  if (instance.get() != this || started_) return;
  started_ = true;
  PlayMusic();
}

void Kelvra_AudioManager::OnDestroy() {
  // An old manager may be destroyed after its replacement has registered; the check keeps it from
  // clearing the new instance.
  if (instance.get() == this) instance = nullptr;
}

// Call once per table, since each call adds a new source for every entry. The entry keeps its own
// volume as the base level, while later volume changes go to the source only.
void AddSoundSources(engine::GameObject& owner, std::vector<Sound>& sounds) {
  for (Sound& s : sounds) {
    auto* source = owner.AddComponent<engine::AudioSource>();
    // An entry without a clip name uses its sound name.
    source->clip = s.clip.empty() ? s.name : s.clip;
    source->volume = s.volume;
    source->pitch = s.pitch;
    source->loop = s.loop;
    s.source = source;
  }
}

void Kelvra_AudioManager::Tamsel_GetSources() {
  AddSoundSources(gameObject(), sounds);
  if (!musicSource) {
    auto* music = gameObject().AddComponent<engine::AudioSource>();
    music->loop = true;
    // Silent at first; FadeToVolume brings the level up.
    music->volume = 0;
    musicSource = music;
  }
}

// Shares the const lookup below; casting const away is valid because this object is not const
// here.
Sound* Kelvra_AudioManager::Find(std::string_view name) {
  return const_cast<Sound*>(static_cast<const Kelvra_AudioManager*>(this)->Find(name));
}

// An entry without a live source counts as missing. The result points into the sounds vector and
// lasts only as long as that vector is unchanged.
const Sound* Kelvra_AudioManager::Find(std::string_view name) const {
  auto it = std::find_if(sounds.begin(), sounds.end(), [name](const Sound& s) { return s.name == name; });
  if (it != sounds.end() && it->source) return &*it;
  // The transparent comparison lets a string_view be looked up without building a string. The set
  // is static, so each missing name is logged once for the whole run, not once per manager.
  static std::set<std::string, std::less<>> logged;
  // Looked up first: knocks ask for missing sounds inside physics steps, which must not allocate.
  if (logged.find(name) == logged.end() && logged.emplace(name).second)
    LogData::LogWarning("Sound not found: " + std::string(name));
  return nullptr;
}

void Kelvra_AudioManager::Play(std::string_view name) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name)) {
    s->source->Play();
    // The flag is tested first so that no message text is built while logging is off.
    if (LogData::IsLogEnable) LogData::Log("Playing Sound " + std::string(name));
  }
}

void Kelvra_AudioManager::PlayOneShot(std::string_view name) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name)) {
    s->source->PlayOneShot(s->source->clip);
    if (LogData::IsLogEnable) LogData::Log("Playing Sound " + std::string(name));
  }
}

void Kelvra_AudioManager::SetVolume(std::string_view name, float volume) {
  if (Sound* s = Find(name)) s->source->volume = volume;
}

// One step of a fade, meant to be called every frame: the level falls by 0.2 a second, so a source
// at 0.6 is silent after about 3 seconds. The source is not stopped, and its volume stays lowered
// until something sets it again.
void Kelvra_AudioManager::SetStop(std::string_view name) {
  if (Sound* s = Find(name)) {
    float& v = s->source->volume;
    v = std::max(0.0f, v - 0.2f * engine::Time::deltaTime());
  }
}

// Changes the source's spatial blend, not its volume, and does nothing while sound is off.
void Kelvra_AudioManager::Set3DVolumes(std::string_view name, float blend) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name)) s->source->spatialBlend = blend;
}

void Kelvra_AudioManager::Pause(std::string_view name) {
  if (Sound* s = Find(name)) s->source->Pause();
}

void Kelvra_AudioManager::UnPause(std::string_view name) {
  if (Sound* s = Find(name)) s->source->UnPause();
}

void Kelvra_AudioManager::Stop(std::string_view name) {
  if (Sound* s = Find(name)) s->source->Stop();
}

// Makes sure the sound is running and returns nothing; IsSourcePlaying is the one that answers.
void Kelvra_AudioManager::IsPlaying(std::string_view name) {
  if (!StaticData::IsSoundActive()) return;
  if (Sound* s = Find(name); s && !s->source->isPlaying()) s->source->Play();
}

// An unknown name reads as not playing.
bool Kelvra_AudioManager::IsSourcePlaying(std::string_view name) const {
  const Sound* s = Find(name);
  return s && s->source->isPlaying();
}

void Kelvra_AudioManager::PlayMusic() {
  const bool on = StaticData::IsMusicActive();
  LogData::Log("Music State : " + Bool(on));
  if (!musicSource) return;
  // Set even when music is off, so that a later EnableMusic has a clip to play.
  musicSource->clip = musicClip;
  if (on)
    EnableMusic();
  else
    DisableMusic();
}

// Does not read the music setting; the caller decides. Music already running is not restarted, but
// its volume still fades in from 0.
void Kelvra_AudioManager::EnableMusic() {
  if (!musicSource) return;
  // Undoes the mute left by DisableMusic; without this the music would run unheard.
  musicSource->mute = false;
  if (!musicSource->isPlaying()) musicSource->Play();
  FadeToVolume(musicVolume);
}

void Kelvra_AudioManager::DisableMusic() {
  // Ended first so that no fade goes on changing the volume of stopped music.
  if (fadeTweenCase) fadeTweenCase.Kill();
  if (!musicSource) return;
  musicSource->Stop();
  musicSource->mute = true;
}

void Kelvra_AudioManager::FadeToVolume(float target) {
  // Two fades at once would both write the volume, so the running one ends before the next begins.
  if (fadeTweenCase) fadeTweenCase.Kill();
  engine::AudioSource* music = musicSource.get();
  if (!music) return;
  music->volume = 0;
  fadeTweenCase =
      engine::Tweens::To<float>(
          music, [music] { return music->volume; }, [music](float v) { music->volume = v; }, target, FadeDuration)
          .SetUpdate(true);
}

// Only stores the callbacks; no manager is made until one is called. Each asks Ensure again, so
// the hooks keep working after a manager has been destroyed and replaced.
void Kelvra_AudioManager::InstallHooks() {
  PopupHooks::PlaySound = [](std::string_view name) {
    if (auto* m = Ensure()) m->Play(name);
  };
  LevelFlowHooks::PlaySound = [](std::string_view name) {
    if (auto* m = Ensure()) m->Play(name);
  };
  LevelFlowHooks::PlayOneShot = [](std::string_view name) {
    if (auto* m = Ensure()) m->PlayOneShot(name);
  };
  LevelFlowHooks::StopSound = [](std::string_view name) {
    if (auto* m = Ensure()) m->Stop(name);
  };
  // This volume is absolute and replaces the source's level, unlike the relative one in the shot
  // hook below.
  LevelFlowHooks::SetVolume = [](std::string_view name, float volume) {
    if (auto* m = Ensure()) m->SetVolume(name, volume);
  };
  // The table's shots, balls and flow give volumes relative to the sound's own level, which keeps
  // the clips balanced against each other.
  ShotHooks::PlaySound = [](std::string_view name, float volume) {
    auto* m = Ensure();
    if (!m) return;
    // Scaled from the table's level, which this call leaves unchanged, so repeated calls do not
    // compound: "SFX_pocket" at 0.8 with volume 0.5 plays at 0.4 each time.
    if (Sound* s = m->Find(name)) m->SetVolume(name, s->volume * volume);
    m->Play(name);
  };
  ShotHooks::IsSoundPlaying = [](std::string_view name) {
    auto* m = Ensure();
    return m && m->IsSourcePlaying(name);
  };
  SceneChangeHooks::PlayMusic = [] {
    if (auto* m = Ensure()) m->PlayMusic();
  };
  // Stops the music for now without touching the player's setting; PlayMusic reads that setting
  // again.
  SceneChangeHooks::StopMusic = [] {
    if (auto* m = Ensure()) m->DisableMusic();
  };
  SettingHooks::SetMusic = [](bool on) {
    auto* m = Ensure();
    if (!m) return;
    if (on)
      m->EnableMusic();
    else
      m->DisableMusic();
  };
}
