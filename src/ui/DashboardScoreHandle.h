#pragma once
// The dashboard's coins and lives: the coin count (counted to each new total), its store
// button, the lives count and countdown with the plus / unlimited icons and the life-shop
// button. Its existence tells the rest of the game that the map is showing.
#include <string>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace Tobrel {

class DashboardScoreHandle : public engine::Component {
 public:
  static constexpr float kCoinCountSeconds = 1.25f;

  static DashboardScoreHandle* Instance() { return instance_.get(); }

  engine::Ref<engine::Text> LivesCountText, LivesTimerText;
  engine::Ref<engine::Button> LifeBtn, CoinBtn;
  engine::Ref<engine::GameObject> LifePlusIcon, LifeInfiniteIcon;
  engine::Ref<engine::Text> CoinText;  // may be absent
  int totalCoins = 0;
  engine::Ref<engine::InputField> LoadingLevelText;  // developer panel, may be absent

  void ScoreUpdate(int coins);
  void OnCoinBtnClick();
  void OnLifeBtnClick();
  // Plus shown below the maximum, both hidden when full (at or above the maximum), the
  // unlimited icon during an unlimited period.
  void SetLivesIcons();

  // Developer controls: refused outside developer builds.
  void AddLife(int amount);
  void AddCoins(int amount);
  // The typed level, clamped to 1 .. levels + 1.
  void UpdateCurrentLevel();
  void OpenInspector();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<DashboardScoreHandle> instance_;
  engine::Tween coinTween_;
};

}  // namespace Tobrel
