#pragma once
// The second, smaller sound table with its own button sounds. Like the main player it plays
// nothing while the player has switched sound effects off.
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "src/levelgame/flow/Kelvra_AudioManager.h"

class Dunmere_AudioManager : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> MusicSource;  // not used
  std::vector<Sound> sounds = {{"Button", "Button", 0.6f, 1, false, {}},
                               {"ButtonClose", "ButtonClose", 0.6f, 1, false, {}},
                               {"MenuButton", "MenuButton", 0.6f, 1, false, {}}};

  static Dunmere_AudioManager* Instance();

  void Play(std::string_view name);
  // The clip once at `volume`, over whatever plays.
  void Play(std::string_view name, float volume);
  void SetVolume(std::string_view name, float volume);
  void Pause(std::string_view name);
  void IsPlaying(std::string_view name);
  void UnPause(std::string_view name);
  void Stop(std::string_view name);
  void ButtonClick();
  void ButtonClose() { Play("ButtonClose"); }
  void MenuButtonClick() { Play("MenuButton"); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void GetSources();
  Sound* Find(std::string_view name);
};
