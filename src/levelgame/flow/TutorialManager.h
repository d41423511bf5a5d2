#pragma once
// The first level's lesson (welcome, drag the strip, aim at a ball, pull the stick), the hint
// screens of levels 25 and 35 (once per installation) and the step and rotation lock that the
// table's controls consult. One per level scene.
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
}

enum class TutorialStep {
  Welcome = 0,
  Drag = 1,
  Aim = 2,
  Shoot = 3,
  Level25 = 4,
  Level35 = 5,
  BoosterTutorial = 6,
  None = 7
};

class TutorialManager : public engine::Component {
 public:
  static inline TutorialStep tutorialStep = TutorialStep::Welcome;

  bool isRotationLock = false;
  std::vector<engine::Ref<engine::GameObject>> tutorialScreens;  // by step, Welcome..Level35
  engine::Tween welcomeTween;
  engine::Ref<engine::Canvas> tutorialCanvas;
  engine::Ref<engine::GameObject> SliderTutorialHand;
  engine::Ref<engine::GameObject> ShotTutorialHand;

  static TutorialManager* Instance();
  // The stored "Level25" / "Level35" hints are still to be shown (stored value 1, the default).
  static bool Level25();
  static void SetLevel25(bool show);
  static bool Level35();
  static void SetLevel35(bool show);

  // The tutorial canvas with one screen per step and the pointing hands, under `parent` (a root
  // when null).
  static TutorialManager* Build();

  void TutorialScreenActive(TutorialStep step);
  void TapToContinue();
  void NextBtnClick();
  void AimScreen();
  void PowerControllerShow();
  void ResetAllData();
  void DisablePanel(TutorialStep step);
  void CloseScreen();
  // The power control's opening on the first level: its tutorial reveal. Before the lesson's
  // shot the lesson reveals it; after it (a missed lesson shot) the stick unfolds at once.
  void ShowTutorialPanel();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 private:
  void PlayPowerAnimation(const char* name);
  bool lessonShot_ = false;
};
