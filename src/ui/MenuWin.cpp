/*
 * Plays the win scene in real time and then leads out of the level. AnimateStars starts the
 * character clip and schedules the sounds; the end of the clip, or a timer when no clip can play,
 * calls OnAnimationComplete, which brings in the score panel and buttons and counts CurrentScore
 * up to TempScore. TempScore must be set before that moment. Star movement and chimes are computed
 * from the same two constants, so changing those keeps them together. The three exits do their
 * work in the close callback.
 */
#include "src/ui/MenuWin.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/common/InterfaceData.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/services/AnalyticsHelper.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuFlow.h"
#include "src/ui/MenuManager.h"
#include "src/ui/MenuPopups.h"
#include "src/ui/SlotHandle.h"
#include "src/ui/UiBuild.h"

namespace Tobrel::Scripts::CommonUI::Popups {

namespace {

// Seconds a star takes to grow from nothing to its overshoot of 1.2; settling back to 1 takes
// another 0.15.
constexpr float kStarPop = 0.35f;

// Builds the clip for one star count, with a length that leaves half a second of rest after the
// last star. For 3 stars the last one starts at 2.0 and settles at 2.5, and the clip ends at 3.0;
// for 1 star it ends at 2.0.
engine::AnimationClip CharacterClip(const char* name, int stars) {
  const float end = MenuWin::kChimeStart + MenuWin::kChimeStep * static_cast<float>(stars) + 0.5f;
  engine::AnimationClip clip(name, end);
  // The character hops while the stars pop in with their chimes.
  clip.Position(0, {0, -60, 0}, engine::Ease::OutBack, "Body")
      .Position(0.5f, {0, 40, 0}, engine::Ease::OutBounce, "Body")
      .Position(1.0f, {0, 0, 0}, engine::Ease::Linear, "Body");
  for (int k = 0; k < 3; ++k) {
    const std::string path = "Star" + std::to_string(k + 1);
    // All three stars are set to zero scale, not just the earned ones, so an unearned star stays
    // hidden and its outline shows.
    clip.Scale(0, {0, 0, 1}, engine::Ease::Linear, path);
    if (k >= stars) continue;
    const float at = MenuWin::kChimeStart + MenuWin::kChimeStep * static_cast<float>(k);
    // The second zero key holds the star hidden until its turn; without it the star would grow
    // slowly from time 0. Star 2 starts at 1.5, reaches 1.2 at 1.85 and rests at 1 from 2.0.
    clip.Scale(at, {0, 0, 1}, engine::Ease::OutBack, path)
        .Scale(at + kStarPop, {1.2f, 1.2f, 1}, engine::Ease::InOutSine, path)
        .Scale(at + kStarPop + 0.15f, {1, 1, 1}, engine::Ease::Linear, path);
  }
  return clip;
}

std::shared_ptr<const engine::AnimationClip> OpenClip() {
  // Built on the first call and shared by every popup instance afterwards, hence handed out as
  // const.
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimationClip>("popup_open", 0.3f);
    // These are the two nodes that the template creates at zero scale; a node hidden there but not
    // listed here would stay hidden.
    for (const char* path : {"Panel/Buttons", "Panel/ScorePanel"})
      c->Scale(0, {0, 0, 1}, engine::Ease::OutBack, path).Scale(0.3f, {1, 1, 1}, engine::Ease::Linear, path);
    return c;
  }();
  return clip;
}

void HideCoinSlot() {
  if (SlotHandle* slot = SlotHandle::Instance()) slot->RemoveCoin();
}

void LevelEvent(const char* name) {
  AnalyticsHelper::TriggerAnalyticsEvent(
      name, {{EVENT_CODE::LEVEL_INDEX, MenuFlow::TwoDigits(ServerDataExtension::CurrentLevelIndex())}});
}

}  // namespace

// Any count other than 2 or 3 falls back to the one-star name, so there is always a clip name to
// play.
const char* MenuWin::AnimationFor(int stars) {
  if (stars == 3) return ThreeStarAnimation;
  if (stars == 2) return TwoStarAnimation;
  return OneStarAnimation;
}

void MenuWin::Init() {
  Popup::Init();
  engine::Transform& root = transform();
  if (!_skeletonGraphic) _skeletonGraphic = UiBuild::Find<engine::SkeletonAnimation>(root, "Panel/Character");
  if (!nextBtn) nextBtn = UiBuild::Find<engine::Button>(root, "Panel/Buttons/NextBtn");
  if (!restart) restart = UiBuild::Find<engine::Button>(root, "Panel/Buttons/MapBtn");
  if (!scoreText) scoreText = UiBuild::Find<engine::Text>(root, "Panel/ScorePanel/ScoreText");
  if (!infoText) infoText = UiBuild::Find<engine::Text>(root, "Panel/InfoText");
  // Effects are collected only into an empty list, so a second Init does not add them again and
  // double their sounds.
  if (FireWorks.empty())
    for (engine::ParticleSystem* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
      FireWorks.emplace_back(p);
}

void MenuWin::OnEnable() {
  if (nextBtn) nextBtn->onClick.AddListener(this, [this] { NextLevel(); });
  if (restart) restart->onClick.AddListener(this, [this] { GoMap(); });
  InterfaceData::SetEvents(closeButton.get(), [this] { GoMap(); });
}

void MenuWin::Start() {
  if (MenuManager* menu = MenuFlow::Menu()) menu->DestroySecondToLastPopup();
}

void MenuWin::AnimateStars(int stars) {
  // The current index has already moved on to the next level, so the won level is one less: index
  // 8 reads "You won level 7".
  InterfaceData::SetTexts(infoText.get(),
                          "You won level " + std::to_string(ServerDataExtension::CurrentLevelIndex() - 1));
  engine::SkeletonAnimation* skeleton = _skeletonGraphic.get();
  if (skeleton) skeleton->SetToSetupPose();
  const char* animation = AnimationFor(stars);

  // For 3 stars the chimes come at 1.0, 1.5 and 2.0 seconds, the moments at which CharacterClip
  // lets each star begin to grow.
  for (int k = 0; k < stars; ++k)
    InvokeRealtime("StarSound", kChimeStart + kChimeStep * static_cast<float>(k),
                   [] { MenuFlow::OneShot("StarSound"); });
  // Each firework's sound matches its own effect's start, so the sounds run side by side.
  for (auto& effect : FireWorks) {
    if (!effect) continue;
    // The delay is read from the effect itself, so changing it in the template moves the sound
    // along with the picture.
    const float delay = effect->startDelay.min;
    Log("Delay " + AnalyticsHelper::ToText(static_cast<double>(delay)));
    InvokeRealtime("FireWorks", delay, [] { MenuFlow::OneShot("FireWorks"); });
  }

  if (!skeleton || !skeleton->SetAnimation(0, animation, false, [this] { OnAnimationComplete(); })) {
    // Without the character scene the score still counts up (from the next frame, once the
    // opener has given the score).
    InvokeRealtime("AnimationComplete", 0, [this] { OnAnimationComplete(); });
  }
}

void MenuWin::OnAnimationComplete() {
  // Lets the count-up start once at most for a popup instance and not at all while it is closing.
  // A second start would leave two tweens writing the same score.
  if (counting_ || IsClosing()) return;
  counting_ = true;
  PlayOpenAnimation();
  // Reset before the tween is made, because the tween reads its starting value through the getter
  // below.
  CurrentScore = 0;
  InterfaceData::SetTexts(scoreText.get(), CurrentScore);
  engine::Text* text = scoreText.get();
  if (text) {
    // Own ties the tween to the popup's lifetime, and SetUpdate(true) keeps it running on real
    // time when the game's time scale is changed.
    Own(engine::Tweens::DOScale(text->transform(), 1.1f, 0.2f).SetEase(engine::Ease::OutBack).SetUpdate(true));
  }
  // Linear easing over two seconds: a score of 500 shows about 250 after one second. TempScore is
  // passed as the target here, so it has to hold the final score by now.
  Own(engine::Tweens::To<int>(
          this, [this] { return CurrentScore; },
          [this](int v) {
            CurrentScore = v;
            InterfaceData::SetTexts(scoreText.get(), v);
          },
          TempScore, kCountSeconds)
          .SetEase(engine::Ease::Linear)
          .SetUpdate(true)
          .OnComplete([this] {
            // The text is fetched again because two seconds have passed since the pointer above
            // was taken. The scale returns from 1.1 to 1.
            if (engine::Text* t = scoreText.get())
              Own(engine::Tweens::DOScale(t->transform(), 1.0f, 0.1f).SetEase(engine::Ease::InBack).SetUpdate(true));
          }));
  engine::Log::Info("Skeleton Animation Completed.");
}

// The callback captures nothing from the popup and finds the process itself, so the scene change
// does not rely on the popup still being alive.
void MenuWin::NextLevel() {
  HideCoinSlot();
  Close([] {
    LevelEvent(EVENT_CODE::ON_NEXT_LEVEL_CLICKED);
    MenuFlow::Sound("ButtonClick");
    ProcessConfig* process = MenuFlow::Process();
    // The index already names the level to play next. With 50 levels, winning the last gives 51
    // and leads to the map; winning level 49 gives 50, which still starts.
    if (MenuFlow::LevelCount() < ServerDataExtension::CurrentLevelIndex()) {
      engine::SettingsStore::Current().SetInt(StaticData::MENU_WIN, 1);
      if (process) process->GoToMap();
    } else if (process) {
      process->StartGameScene();
    }
  });
}

void MenuWin::GoMap() {
  HideCoinSlot();
  Close([] {
    LevelEvent(EVENT_CODE::ON_HOME_BTN_CLICKED);
    MenuFlow::Sound("ButtonClick");
    // Stored before GoToMap, so the flag is already set when the map is entered. NextLevel keeps
    // the same order after the last level.
    engine::SettingsStore::Current().SetInt(StaticData::MENU_WIN, 1);
    if (ProcessConfig* process = MenuFlow::Process()) process->GoToMap();
  });
}

void MenuWin::RestartLevel() {
  HideCoinSlot();
  Close([] {
    // Raised before the restart is requested, so that the flag is already in place when the level
    // starts over.
    Kelvra_UIHandler::isGameRestart = true;
    if (ProcessConfig* process = MenuFlow::Process()) process->RestartLevel();
    MenuFlow::Sound("ButtonClick");
  });
}

// Builds the scene in three stages: the layout, the popup's own children, and a finishing step
// that runs after the component exists. Child names serve as paths for Init and for both kinds of
// clip, so they must change together.
void MenuWin::RegisterTemplate() {
  PopupLayout layout;
  layout.panelSize = {1000, 1500};
  layout.header = "Level Complete!";
  MenuPopupTemplate::Register<MenuWin>(
      layout,
      [](engine::Transform& panel) {
        const engine::Color ink = engine::Color::FromBytes(40, 40, 60);
        engine::GameObject* character = UiBuild::Node(panel, "Character", {0, 300}, {700, 500});
        UiBuild::Icon(character->transform(), "Body", "Mascot", {0, 0}, {280, 280});
        // Three marks behind the stars: a star not earned shows as an outline.
        const engine::Vector2 starAt[3] = {{-230, 170}, {0, 230}, {230, 170}};
        const engine::Vector2 starSize[3] = {{170, 170}, {200, 200}, {170, 170}};
        for (int k = 0; k < 3; ++k)
          UiBuild::Icon(character->transform(), "StarMark" + std::to_string(k + 1), "StarOutline", starAt[k],
                        starSize[k]);
        // Created after the outlines, so that they are drawn over them. "Star1" to "Star3" are the
        // paths that CharacterClip animates.
        for (int k = 0; k < 3; ++k)
          UiBuild::Icon(character->transform(), "Star" + std::to_string(k + 1), "Star", starAt[k], starSize[k]);
        auto* skeleton = character->AddComponent<engine::SkeletonAnimation>();
        // Puts the character on the same real-time clock as the chime timers; on game time a
        // changed time scale would pull them apart.
        skeleton->SetUnscaledTime(true);
        // The clips are named through AnimationFor, the same function AnimateStars uses to choose
        // one, so the names cannot drift apart.
        for (int stars = 1; stars <= 3; ++stars) skeleton->AddAnimation(CharacterClip(AnimationFor(stars), stars));

        UiBuild::Label(panel, "InfoText", "You won level 1", 54, {0, -10}, {900, 100}, ink);
        engine::GameObject* score = UiBuild::Node(panel, "ScorePanel", {0, -170}, {700, 160});
        // Hidden by scale until the open animation brings it in; the buttons below start the same
        // way, so they cannot be seen during the star scene.
        score->transform().SetLocalScale({0, 0, 1});
        UiBuild::Label(score->transform(), "Caption", "Score", 40, {0, 50}, {600, 60}, ink);
        UiBuild::Label(score->transform(), "ScoreText", "0", 80, {0, -30}, {600, 100}, ink);
        engine::GameObject* buttons = UiBuild::Node(panel, "Buttons", {0, -480}, {900, 300});
        buttons->transform().SetLocalScale({0, 0, 1});
        UiBuild::TextButton(buttons->transform(), "NextBtn", "Next", {0, 70}, {560, 150},
                            engine::Color::FromBytes(46, 139, 87));
        UiBuild::TextButton(buttons->transform(), "MapBtn", "Map", {0, -100}, {420, 120},
                            engine::Color::FromBytes(52, 101, 164));

        engine::GameObject* fireworks = UiBuild::Node(panel, "FireWorks", {0, 0}, {0, 0});
        const float delays[] = {0.3f, 0.9f, 1.5f};
        for (int i = 0; i < 3; ++i) {
          engine::GameObject* go =
              engine::GameObject::Create("Firework" + std::to_string(i + 1), &fireworks->transform());
          auto* effect = go->AddComponent<engine::ParticleSystem>();
          effect->loop = false;
          effect->startDelay = delays[i];
          effect->useUnscaledTime = true;
          // No steady emission: each firework is a single burst of 40 particles once its start
          // delay is over.
          effect->rateOverTime = 0;
          effect->bursts = {{0, 40}};
          effect->shape = engine::ParticleShape::Sphere;
          effect->startColor = engine::Color::FromBytes(255, 120, 60);
          effect->startColor2 = engine::Color::FromBytes(80, 200, 255);
        }
      },
      [](MenuWin& p) {
        if (auto* animator = p.GetComponent<engine::Animator>()) animator->AddClip(OpenClip());
      });
}

}  // namespace Tobrel::Scripts::CommonUI::Popups
