/*
 * Runs the first level's lesson and the two later hints on a canvas built in code. The lesson goes
 * Welcome, Drag, Aim, Shoot; each step's method first checks that the step before it is current,
 * so late or repeated calls change nothing. The cue and the shot drive it through ShotHooks, which
 * the manager fills while enabled. The current step is static and outlives a scene, so Start
 * clears leftovers.
 */
#include "src/levelgame/flow/TutorialManager.h"

#include "engine/anim/Animator.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "src/common/EventCode.h"
#include "src/common/LogData.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/PlayingUI.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/ui/UiBuild.h"

namespace {

// The manager that owns the tutorial hooks; a second one built while it lives stays passive.
engine::Ref<TutorialManager> instance;

constexpr const char* kLevel25Key = "Level25";
constexpr const char* kLevel35Key = "Level35";
constexpr float kWelcomeCueAngle = -170.0f;  // degrees (-2.9670596 rad)

struct ScreenText {
  const char* name;
  const char* text;
  bool button;  // a full-width button closes the screen
};

// Screens by step value.
const ScreenText kScreens[] = {
    {"Welcome", "Welcome to Fennick!\nPot every ball before your shots run out.\n\nTap to continue", true},
    {"Drag", "Drag the strip to turn the cue", false},
    {"Aim", "Turn the cue until its line touches a ball", false},
    {"Shoot", "Pull the stick down and let go to shoot", false},
    {"Level25", "Hint: a ball that bounces off a cushion still counts.\nPlan your rebound shots!", true},
    {"Level35", "Hint: boosters help on hard tables.\nUse undo, the lightning strike or a longer aim line.", true},
};

// The cast is valid only for objects made with a RectTransform, such as those from CreateUiObject.
engine::RectTransform& Rect(engine::GameObject* go) { return static_cast<engine::RectTransform&>(go->transform()); }

}  // namespace

TutorialManager* TutorialManager::Instance() { return instance.get(); }

// A missing key reads as 1, so the hint counts as still to be shown until 0 is stored.
bool TutorialManager::Level25() { return engine::SettingsStore::Current().GetInt(kLevel25Key, 1) == 1; }
void TutorialManager::SetLevel25(bool show) { engine::SettingsStore::Current().SetInt(kLevel25Key, show ? 1 : 0); }
bool TutorialManager::Level35() { return engine::SettingsStore::Current().GetInt(kLevel35Key, 1) == 1; }
void TutorialManager::SetLevel35(bool show) { engine::SettingsStore::Current().SetInt(kLevel35Key, show ? 1 : 0); }

// Screens are stored in the order of kScreens, and that position must equal the step's value
// because TutorialScreenActive indexes by step. Everything starts hidden; Start decides what to
// show.
TutorialManager* TutorialManager::Build() {
  engine::Canvas* canvas = engine::CreateCanvas("TutorialCanvas", 20);
  auto* manager = canvas->gameObject().AddComponent<TutorialManager>();
  manager->tutorialCanvas = canvas;
  engine::Transform& root = canvas->transform();
  int index = 0;
  for (const ScreenText& s : kScreens) {
    engine::GameObject* screen = engine::CreateUiObject(s.name, &root);
    UiBuild::Stretch(Rect(screen));
    // Steps 0 to 3 are the lesson. Of these only Welcome gets a button, covering the whole screen;
    // Drag, Aim and Shoot have none because the player's own action moves them on. The hints get a
    // Next button instead.
    const bool lesson = index <= static_cast<int>(TutorialStep::Shoot);
    if (s.button) {
      // A dim backdrop that keeps touches off the table.
      auto* back = screen->AddComponent<engine::Image>();
      back->color = {0, 0, 0, 0.55f};
    }
    // Lesson texts sit in the upper half of the screen, clear of the table's controls.
    UiBuild::Label(screen->transform(), "Text", s.text, 54, {0, s.button ? 120.0f : 700.0f}, {960, 420});
    if (index == static_cast<int>(TutorialStep::Welcome)) {
      screen->AddComponent<engine::Button>()->onClick.AddListener(manager, [manager] { manager->TapToContinue(); });
    } else if (!lesson) {
      engine::Button* next =
          UiBuild::TextButton(screen->transform(), "NextBtn", "Next", {0, -300}, {420, 140}, {0.2f, 0.6f, 0.3f, 1});
      next->onClick.AddListener(manager, [manager] { manager->NextBtnClick(); });
    }
    screen->SetActive(false);
    manager->tutorialScreens.emplace_back(screen);
    ++index;
  }
  // Pointing hands over the fine-aim strip (bottom of the screen) and over the power stick.
  engine::GameObject* strip = UiBuild::Node(root, "SliderTutorialHand", {0, -700}, {140, 140});
  UiBuild::Icon(strip->transform(), "Hand", "Hand", {0, 0}, {140, 140});
  strip->SetActive(false);
  manager->SliderTutorialHand = strip;
  engine::GameObject* shot = UiBuild::Node(root, "ShotTutorialHand", {-400, -150}, {140, 140});
  UiBuild::Icon(shot->transform(), "Hand", "Hand", {0, 0}, {140, 140});
  shot->SetActive(false);
  manager->ShotTutorialHand = shot;
  return manager;
}

void TutorialManager::Awake() {
  // A manager already being destroyed, as when scenes change, is replaced rather than kept.
  if (!instance || instance->IsDestroying()) instance = this;
}

void TutorialManager::OnDestroy() {
  // If a newer manager has taken over, its registration must stay.
  if (instance.get() == this) instance = nullptr;
}

void TutorialManager::OnEnable() {
  // Only the registered manager may fill the hooks, or a duplicate would redirect them to itself.
  if (instance.get() != this) return;
  // Needs no `this`, since the step is static. The hooks below capture the manager, so OnDisable
  // has to empty them before it goes away.
  ShotHooks::TutorialStep = [] { return static_cast<int>(tutorialStep); };
  ShotHooks::IsRotationLock = [this] { return isRotationLock; };
  ShotHooks::PowerControllerShow = [this] { PowerControllerShow(); };
  ShotHooks::ResetAllData = [this] { ResetAllData(); };
  ShotHooks::HideShotHand = [this] {
    if (ShotTutorialHand) ShotTutorialHand->SetActive(false);
  };
  ShotHooks::HideShootScreen = [this] { DisablePanel(TutorialStep::Shoot); };
  ShotHooks::ShowTutorialStep = [this](int step) { TutorialScreenActive(static_cast<TutorialStep>(step)); };
  ShotHooks::AimScreen = [this] { AimScreen(); };
}

void TutorialManager::OnDisable() {
  // A replaced manager leaves the hooks alone, as they may already belong to its successor.
  if (instance.get() != this) return;
  ShotHooks::TutorialStep = nullptr;
  ShotHooks::IsRotationLock = nullptr;
  ShotHooks::PowerControllerShow = nullptr;
  ShotHooks::ResetAllData = nullptr;
  ShotHooks::HideShotHand = nullptr;
  ShotHooks::HideShootScreen = nullptr;
  ShotHooks::ShowTutorialStep = nullptr;
  ShotHooks::AimScreen = nullptr;
}

void TutorialManager::Start() {
  // A hint or booster tutorial left open by the previous scene would block this table.
  if (tutorialStep >= TutorialStep::Level25 && tutorialStep <= TutorialStep::BoosterTutorial)
    tutorialStep = TutorialStep::None;
  // The lesson belongs to the first level (the only one a player without it can reach).
  if (!ServerDataExtension::IsTutorialComplete() && ServerDataExtension::CurrentLevelIndex() == 1) {
    AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_INTRO_STARTED);
    // The lock is read by others through ShotHooks::IsRotationLock.
    isRotationLock = true;
    TutorialScreenActive(TutorialStep::Welcome);
    // The booster panel stays away during the lesson.
    if (auto* ui = PlayingUI::Instance(); ui && ui->PowerUpsPanel) ui->PowerUpsPanel->SetActive(false);
  } else {
    if (SliderTutorialHand) SliderTutorialHand->SetActive(false);
    if (ShotTutorialHand) ShotTutorialHand->SetActive(false);
    isRotationLock = false;
  }
}

// Makes `step` current and shows its screen alone. BoosterTutorial (6) and None (7) lie past the
// six screens, so they only close what is open.
void TutorialManager::TutorialScreenActive(TutorialStep step) {
  tutorialStep = step;
  CloseScreen();
  const auto i = static_cast<size_t>(step);
  if (i < tutorialScreens.size() && tutorialScreens[i]) tutorialScreens[i]->SetActive(true);
  if (step == TutorialStep::Level25 || step == TutorialStep::Level35) {
    // Hints are raised from the canvas's initial order of 20 to sit above interface canvases with
    // lower orders. The lock holds until NextBtnClick releases it.
    if (tutorialCanvas) tutorialCanvas->sortingOrder = 200;
    isRotationLock = true;
  }
}

void TutorialManager::TapToContinue() {
  // The step leaves Welcome below, so a second tap is ignored and the completed event is not sent
  // twice for one welcome.
  if (tutorialStep != TutorialStep::Welcome || ServerDataExtension::IsTutorialComplete()) return;
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_INTRO_COMPLETED);
  if (!tutorialScreens.empty() && tutorialScreens[0])
    welcomeTween = engine::Tweens::DOScale(tutorialScreens[0]->transform(), 0.0f, 0.25f).SetUpdate(true);
  TutorialScreenActive(TutorialStep::Drag);
  if (!tutorialScreens.empty() && tutorialScreens[0]) tutorialScreens[0]->transform().SetLocalScale({1, 1, 1});
  if (SliderTutorialHand) SliderTutorialHand->SetActive(true);
  // Keeps the power stick folded until the Shoot step plays its unfolding.
  PlayPowerAnimation("CueVisible_Tutorial");
  // Gives the lesson the same starting aim each time, whatever angle the cue had.
  if (auto* cue = Kelvra_CueController::Instance(); cue && cue->_CueHandle)
    cue->_CueHandle->transform().SetRotation(engine::Quaternion::Euler(0, 0, kWelcomeCueAngle));
  // A table without the fine-aim strip has nothing to drag: the lesson goes on to aiming.
  if (!ShotHooks::IsStripDragged) AimScreen();
}

void TutorialManager::AimScreen() {
  // Only the first drag of the lesson counts; later calls find the step already moved on.
  if (tutorialStep != TutorialStep::Drag) return;
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_TUTORIAL_STARTED);
  if (SliderTutorialHand) SliderTutorialHand->SetActive(false);
  TutorialScreenActive(TutorialStep::Aim);
}

void TutorialManager::PowerControllerShow() {
  // Ignored outside the Aim step, so ordinary play can call this hook without opening the Shoot
  // screen.
  if (tutorialStep != TutorialStep::Aim) return;
  isRotationLock = true;
  TutorialScreenActive(TutorialStep::Shoot);
  if (ShotTutorialHand) ShotTutorialHand->SetActive(true);
  PlayPowerAnimation("Powervisible_tutorial");
}

void TutorialManager::ResetAllData() {
  // Remembered for ShowTutorialPanel, which does nothing before this has run.
  lessonShot_ = true;
  LogData::Log("Tutorial Completed.");
  AnalyticsHelper::TriggerAnalyticsEvent(EVENT_CODE::GAME_TUTORIAL_COMPLETED);
  // The step returns to Welcome (0), not None (7), while its screen stays closed. Code asking for
  // the step therefore still sees a lesson value after the lesson shot.
  tutorialStep = TutorialStep::Welcome;
  CloseScreen();
  if (ShotTutorialHand) ShotTutorialHand->SetActive(false);
}

void TutorialManager::ShowTutorialPanel() {
  if (lessonShot_) PlayPowerAnimation("Powervisible_tutorial");
}

void TutorialManager::NextBtnClick() {
  // The step tells which hint was open, so its flag is stored before the step is set to None. Once
  // stored as 0, the hint's getter answers false.
  if (tutorialStep == TutorialStep::Level35)
    SetLevel35(false);
  else if (tutorialStep == TutorialStep::Level25)
    SetLevel25(false);
  tutorialStep = TutorialStep::None;
  CloseScreen();
  isRotationLock = false;
}

// Hides one screen without changing the current step; a step that has no screen is ignored.
void TutorialManager::DisablePanel(TutorialStep step) {
  const auto i = static_cast<size_t>(step);
  if (i < tutorialScreens.size() && tutorialScreens[i]) tutorialScreens[i]->SetActive(false);
}

// The pointing hands are not screens, so callers hide them separately.
void TutorialManager::CloseScreen() {
  for (auto& screen : tutorialScreens)
    if (screen) screen->SetActive(false);
}

// Without a power control or its animator the lesson simply goes on without the movement.
void TutorialManager::PlayPowerAnimation(const char* name) {
  auto* power = Kelvra_PowerHandle::Instance();
  engine::Animator* animator = power ? power->_animation.get() : nullptr;
  if (!animator) return;
  // A state the animator already has is used as it is. Otherwise the clip is built once, and later
  // calls find it by name.
  if (!animator->HasState(name)) {
    // The lesson's reveals: the strip's step keeps the stick folded, the shot's step unfolds it.
    engine::AnimationClip clip(name, 0.25f);
    // Comparing through string_view compares the text; two plain pointers would compare addresses.
    // The unfolding scales x from 0 to 1 in a quarter second and overshoots slightly before
    // settling, while the other clip holds x at 0 throughout.
    if (std::string_view(name) == "Powervisible_tutorial")
      clip.Scale(0, {0, 1, 1}).Scale(0.25f, {1, 1, 1}, engine::Ease::OutBack);
    else
      clip.Scale(0, {0, 1, 1}).Scale(0.25f, {0, 1, 1});
    animator->AddClip(std::move(clip));
  }
  animator->Play(name, 0.0f);
}
