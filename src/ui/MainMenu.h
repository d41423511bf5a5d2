#pragma once
// The developer start menu of the scene "main": Play goes to the map, Settings opens the
// settings popup, and (developer builds only) a typed level number becomes the current level.
#include "engine/core/Core.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI {

class MainMenu : public engine::Component {
 public:
  static constexpr int kMaxLevel = 100;

  engine::Ref<engine::Button> playButton, settingButton;
  engine::Ref<engine::InputField> LoadingLevelText;

  // The typed number clamped to 1..100 becomes the current level index; refused outside
  // developer builds.
  void UpdateCurrentLevel();

  void Start() override;
};

}  // namespace Tobrel::Scripts::CommonUI
