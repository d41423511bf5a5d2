#pragma once
// The dashboard's buttons: settings, Play (the level start popup for the current level, or the
// all-levels-done popup) and the pool mode.
#include <functional>

#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Tobrel::Scripts::CommonUI {

class DashboardUI : public engine::Component {
 public:
  static DashboardUI* Instance() { return instance_.get(); }

  engine::Ref<engine::Button> SettingBtn, PlayBtn, PlayerVsPlayerBtn;
  engine::Ref<engine::Text> PlayBtnText;
  engine::Ref<engine::Image> undoIcon, coinIcon, lifeIcon;

  void OnLevelBtnClicked();
  // Opens the general message popup with a header and a text (no caller).
  void ExceptionRaise(std::function<void()> tryAgain, std::function<void()> close);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<DashboardUI> instance_;
};

}  // namespace Tobrel::Scripts::CommonUI
