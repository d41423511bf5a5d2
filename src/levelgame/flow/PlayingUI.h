#pragma once
// The level's heads-up panel: the level, table and ball texts with captions for the move and ball
// counters, the settings button, the booster panel (four buttons with count badges and the
// first-use tutorial) and the message shown when the cue ball is potted.
#include <array>

#include "engine/core/Core.h"
#include "src/playerdata/ServerDataExtension.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

class PlayingUI : public engine::Component {
 public:
  static constexpr float kPotMessageSeconds = 4.0f;  // unscaled

  engine::Ref<engine::Button> SettingBtn;
  engine::Ref<engine::GameObject> PowerUpsPanel;
  engine::Ref<engine::GameObject> BallPotMessagePanel;
  engine::Ref<engine::Text> TableIndex, LevelIndex, Balls;

  // The booster panel's buttons in PowerUpType order: lightning, extra length, undo, cue ball in hand.
  std::array<engine::Ref<engine::Button>, 4> allPowerButtons;
  std::array<engine::Ref<engine::Image>, 4> badges;
  std::array<engine::Ref<engine::Text>, 4> countTexts;
  engine::Ref<engine::GameObject> BoosterIntro;
  engine::Ref<engine::GameObject> BoosterChildIntro;
  engine::Ref<engine::Text> BoosterIntroText;

  static PlayingUI* Instance();
  // Builds the panel under the level's main panel (`panel`) of `canvas`.
  static PlayingUI* Build(engine::Canvas& canvas, engine::Transform& panel);

  void OnWhiteBallPoted();
  void EndGame();
  void NextLevel();
  // Refreshes the four count badges.
  void UpdatePowerCount();
  bool IsBoosterPanelShown() const;
  // The first-use tutorial of one booster: refused while the panel is hidden or the first level's
  // lesson is not done.
  void SetPowerUpTutorial(PowerUpType kind);
  void ClosePowerUpTutorial();
  void RefreshTexts();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSettingsClicked();
  void OnPowerButton(PowerUpType kind);
  static int Slot(PowerUpType kind) { return static_cast<int>(kind) - static_cast<int>(PowerUpType::LightningStrike); }
};
