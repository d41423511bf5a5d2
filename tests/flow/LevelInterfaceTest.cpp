// The level's interface through the shipped game: the sound player's switches and its
// play-unless-playing, the interface's and scenes' sounds and music, the first level's lesson
// driven by the pointer, the hint screens shown once, the booster panel (hidden on level 1, its
// badges, no booster tutorial without it), the cue-ball-potted message and the pot reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FlowWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/common/InputController.h"
#include "src/levelgame/flow/AnimatorEvents.h"
#include "src/levelgame/flow/Dunmere_AudioManager.h"
#include "src/levelgame/flow/FloatingTextController.h"
#include "src/levelgame/flow/Kelvra_AudioManager.h"
#include "src/levelgame/flow/Kelvra_Coin.h"
#include "src/levelgame/flow/Kelvra_CoinHandler.h"
#include "src/levelgame/flow/Kelvra_LevelHandler.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_UIHandler.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/PlayingUI.h"
#include "src/levelgame/flow/ShotHooks.h"
#include "src/levelgame/flow/TutorialManager.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_PowerHandle.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/startup/ProcessConfig.h"
#include "src/ui/MenuManager.h"
#include "src/ui/RewardHandler.h"

namespace {

using flowtest::FlowWorld;

// Tests enter a level through FlowWorld, act by pointer, hook or direct call, and then read the
// singletons' state, the sound log and the event counts. The world belongs to the fixture, so a
// test may enter several levels in one run.
class LevelInterface : public ::testing::Test {
 protected:
  void InLevel(int level, bool tutorialDone = true) { world.EnterLevel(level, tutorialDone); }
  engine::GameObject* At(const std::string& path) { return engine::FindByPath(path); }
  // The step's number is the index into tutorialScreens. A missing manager, an index past the end
  // and an empty entry all count as not shown, and activeInHierarchy also demands that the
  // screen's parents are active.
  static bool Shown(TutorialStep step) {
    auto* t = TutorialManager::Instance();
    const auto i = static_cast<size_t>(step);
    return t && i < t->tutorialScreens.size() && t->tutorialScreens[i] && t->tutorialScreens[i]->activeInHierarchy();
  }
  FlowWorld world;
};

TEST_F(LevelInterface, SoundSwitchesUseZeroForOnAndVolumesSurviveSwitchingOff) {
  world.StartGameAt(2);
  auto* audio = Kelvra_AudioManager::Ensure();
  auto* buttons = engine::GameObject::Create("ButtonSounds")->AddComponent<Dunmere_AudioManager>();
  world.RunSeconds(0.1f);
  auto& store = engine::SettingsStore::Current();
  // The log is emptied once both players exist, so the counts below start from zero.
  engine::AudioSystem::Get().ClearPlayLog();

  // In this setting 1 means off. The five calls below reach both players by different routes,
  // IsPlaying among them, and must leave the log empty.
  store.SetInt("sound_enable", 1);
  // The volume is set while sound is off and read back after it is switched on, which shows that
  // the switch does not reset it.
  audio->SetVolume("SFX_pocket", 0.3f);
  audio->Play("ButtonClick");
  audio->PlayOneShot("Shot perform");
  audio->IsPlaying("SFX_BallTap");
  buttons->Play("Button");
  buttons->ButtonClick();
  EXPECT_TRUE(world.Sounds().empty());

  store.SetInt("sound_enable", 0);
  audio->Play("SFX_pocket");
  buttons->Play("MenuButton");
  EXPECT_EQ(world.CountSounds("SFX_pocket"), 1);
  EXPECT_EQ(world.CountSounds("MenuButton"), 1);
  EXPECT_FLOAT_EQ(audio->Find("SFX_pocket")->source->volume, 0.3f);
  // The level game's volumes scale the sound's own level.
  ShotHooks::Play("SFX_Rack", 0.5f);
  // The factor multiplies the table entry's volume and does not replace it: an entry at 0.8 played
  // with 0.5 would give a source volume of 0.4.
  EXPECT_FLOAT_EQ(audio->Find("SFX_Rack")->source->volume, audio->Find("SFX_Rack")->volume * 0.5f);
  EXPECT_EQ(world.CountSounds("SFX_Rack"), 1);

  // The animation events' relay follows the same switch.
  engine::GameObject* animated = engine::GameObject::Create("Animated");
  auto* relay = animated->AddComponent<AnimatorEvents>();
  relay->audiosource = animated->AddComponent<engine::AudioSource>();
  relay->audiosource->clip = "StarSound";
  // The delay decides the waits below. With sound off, 0.5 seconds is long enough for a delayed
  // play to show. With sound on, nothing is logged at 0.1 seconds, and one play is logged by 0.4.
  relay->DelaySeconds = 0.25f;
  store.SetInt("sound_enable", 1);
  relay->play_area_sound();
  world.RunSeconds(0.5f);
  EXPECT_EQ(world.CountSounds("StarSound"), 0);
  store.SetInt("sound_enable", 0);
  relay->play_area_sound();
  world.RunSeconds(0.1f);
  EXPECT_EQ(world.CountSounds("StarSound"), 0);
  world.RunSeconds(0.3f);
  EXPECT_EQ(world.CountSounds("StarSound"), 1);

  // Every named sound of the level game is in the table with a clip of its own.
  for (const Sound& s : audio->sounds) EXPECT_TRUE(engine::AudioSystem::Get().HasClip(s.clip)) << s.name;
  // Adding a sound to the table or taking one out means changing this number too.
  EXPECT_EQ(audio->sounds.size(), 23u);
}

// Despite its name, IsPlaying starts the sound when it is silent. A second call during playback
// must neither log another play nor move the source back.
TEST_F(LevelInterface, IsPlayingDoesNotRestartAPlayingSound) {
  world.StartGameAt(2);
  auto* audio = Kelvra_AudioManager::Ensure();
  world.RunSeconds(0.1f);
  engine::AudioSystem::Get().ClearPlayLog();
  audio->IsPlaying("LevelComplete");
  world.RunSeconds(0.3f);
  // The position after 0.3 seconds is kept because a restart would put the source's time back near
  // zero, below this value, even if the log missed it.
  const float into = audio->Find("LevelComplete")->source->time();
  audio->IsPlaying("LevelComplete");
  EXPECT_EQ(world.CountSounds("LevelComplete"), 1);
  EXPECT_GE(audio->Find("LevelComplete")->source->time(), into);
  world.RunSeconds(1.5f);  // the clip is over
  audio->IsPlaying("LevelComplete");
  EXPECT_EQ(world.CountSounds("LevelComplete"), 2);
}

TEST_F(LevelInterface, MusicSwitchedOffIsStoppedAndMutedAtStart) {
  // The setting is stored before the game starts, since the test is about what the audio manager
  // does with it at start. As with sounds, 1 means off.
  engine::SettingsStore::Current().SetInt("music_enable", 1);
  world.StartGameAt(2);
  auto* audio = Kelvra_AudioManager::Ensure();
  world.RunSeconds(0.2f);
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_TRUE(audio->musicSource->mute);
  EXPECT_EQ(world.CountSounds("Music"), 0);
}

TEST_F(LevelInterface, TheShippedGamePlaysPopupSoundsAndSceneMusic) {
  world.StartGameAt(2);
  world.Load("map");
  Tobrel::ProcessConfig::Instance()->GoToMap();
  // Both conditions are needed: the map scene can be current while the loading popup still covers
  // it.
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "map" && world.IsGone("Loading"); }, 600));
  world.RunSeconds(1);
  EXPECT_GE(world.CountSounds("Music"), 1);
  EXPECT_TRUE(Kelvra_AudioManager::Instance()->musicSource->isPlaying());
  // Clicks are compared with a count taken beforehand, because entering the map may already have
  // logged some.
  const int clicks = world.CountSounds("ButtonClick");
  Tobrel::Scripts::CommonUI::MenuManager::Instance()->ShowPopupByName("Setting");
  world.FinishOpening();
  ASSERT_TRUE(world.IsOpen("Setting"));
  ASSERT_TRUE(world.Tap("Popups/Setting/Panel/VibrationRow/Switch"));
  EXPECT_GT(world.CountSounds("ButtonClick"), clicks);

  // A level is entered without the map's music.
  Tobrel::ProcessConfig::Instance()->StartGameScene();
  ASSERT_TRUE(world.RunUntil([&] { return world.Scene() == "game"; }, 600));
  // The same audio manager is asked again after the scene change, so this checks that the music
  // which was playing on the map has been stopped.
  EXPECT_FALSE(Kelvra_AudioManager::Instance()->musicSource->isPlaying());
}

TEST_F(LevelInterface, TheTopBarSaysWhatItCountsAndTheSettingsButtonOpensSettings) {
  InLevel(2);
  // A missing object yields the text "missing", so a wrong path shows up as a readable mismatch
  // and not as a null dereference.
  auto text = [&](const char* name) {
    auto* go = At(std::string("LevelCanvas/MainPanel/PlayingUI/") + name);
    return go ? go->GetComponent<engine::Text>()->text : std::string("missing");
  };
  EXPECT_EQ(text("LevelIndex"), "Level : 2");
  // rfind with position 0 can match at the very start alone, so this is a prefix test: it gives 0
  // for "Ball : " followed by anything, and npos otherwise. The numbers after the prefix are left
  // open.
  EXPECT_EQ(text("Balls").rfind("Ball : ", 0), 0u);
  EXPECT_EQ(text("TableIndex").rfind("Table : ", 0), 0u);
  EXPECT_EQ(text("MovesCaption"), "Shots left");
  EXPECT_EQ(text("BallsCaption"), "Balls potted");
  const int clicks = world.CountSounds("ButtonClick");
  ASSERT_TRUE(world.Tap("LevelCanvas/MainPanel/PlayingUI/SettingBtn"));
  EXPECT_TRUE(world.RunUntil([&] { return world.IsOpen("Setting"); }, 60));
  EXPECT_EQ(world.CountEvents("MENU_PAUSE_CLICKED"), 1);
  EXPECT_GT(world.CountSounds("ButtonClick"), clicks);
}

TEST_F(LevelInterface, TheBoosterPanelShowsFromLevelTwoWithItsCounts) {
  // Level 1 hides the panel, and this must be reported alike by the interface itself and by the
  // hook that other code asks.
  InLevel(1);
  EXPECT_FALSE(PlayingUI::Instance()->IsBoosterPanelShown());
  EXPECT_FALSE(LevelFlowHooks::IsBoosterPanelShown());

  InLevel(2);
  PlayingUI* ui = PlayingUI::Instance();
  ASSERT_TRUE(ui->IsBoosterPanelShown());
  const int undo = ServerDataExtension::GetPowerUpCount(PowerUpType::Undo);
  // SetPowerUpCount adds its argument to the count. With 1 undo held, 3 - 1 = 2 is added and the
  // count becomes 3. In the same way, adding -light below brings the strikes to zero.
  ServerDataExtension::SetPowerUpCount(PowerUpType::Undo, 3 - undo);
  const int light = ServerDataExtension::GetPowerUpCount(PowerUpType::LightningStrike);
  ServerDataExtension::SetPowerUpCount(PowerUpType::LightningStrike, -light);
  // The counts were changed behind the panel's back, so it is told to redraw its badges before
  // they are read.
  ui->UpdatePowerCount();
  const std::string panel = "LevelCanvas/MainPanel/PlayingUI/PowerUpsPanel/";
  auto badge = [&](const char* button) { return At(panel + button + "/Badge")->GetComponent<engine::Image>(); };
  auto count = [&](const char* button) {
    return At(panel + button + "/Badge/Count")->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(count("UndoBtn"), "3");
  // An empty booster shows no "0": its text is blank and the badge switches to the plus sprite,
  // while a stocked one has its number on the blank sprite.
  EXPECT_EQ(count("LightningBtn"), "");
  const SpriteData* sprites = ServerDataExtension::GetSprites();
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(badge("UndoBtn")->sprite, sprites->BoosterCounterBlank);
  EXPECT_EQ(badge("LightningBtn")->sprite, sprites->BoosterCounterPlus);
  // A tap reaches the level handler's booster action: before the first shot there is nothing to undo.
  ASSERT_TRUE(world.Tap(panel + "UndoBtn"));
  auto* floating = FloatingTextController::Instance();
  ASSERT_TRUE(floating && floating->floatingText);
  EXPECT_EQ(floating->floatingText->text, "No undo moves available!");
  // A refused undo costs nothing, so the count set above is still 3.
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(PowerUpType::Undo), 3);
}

TEST_F(LevelInterface, NoBoosterTutorialWhileThePanelIsHiddenOrTheLessonRuns) {
  // Level 1 with the lesson unfinished covers both reasons for refusal at once: the panel is
  // hidden and the lesson holds the tutorial step.
  InLevel(1, false);
  ASSERT_TRUE(LevelFlowHooks::SetPowerUpTutorial);
  LevelFlowHooks::SetPowerUpTutorial(static_cast<int>(PowerUpType::Undo));
  EXPECT_NE(TutorialManager::tutorialStep, TutorialStep::BoosterTutorial);
  EXPECT_FALSE(PlayingUI::Instance()->BoosterIntro->activeSelf());

  InLevel(2);
  const int before = ServerDataExtension::GetPowerUpCount(PowerUpType::Undo);
  // Emptying the stock first makes the 1 expected below the tutorial's own gift and not something
  // left from the starting record.
  ServerDataExtension::SetPowerUpCount(PowerUpType::Undo, -before);
  ASSERT_TRUE(LevelFlowHooks::SetPowerUpTutorial);
  LevelFlowHooks::SetPowerUpTutorial(static_cast<int>(PowerUpType::Undo));
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::BoosterTutorial);
  EXPECT_TRUE(PlayingUI::Instance()->BoosterIntro->activeSelf());
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(PowerUpType::Undo), 1);  // the first one is free
  // The booster's own button is above the tutorial's dimmer: tapping it closes the tutorial.
  ASSERT_TRUE(world.Tap("LevelCanvas/MainPanel/PlayingUI/PowerUpsPanel/UndoBtn"));
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::None);
  EXPECT_FALSE(PlayingUI::Instance()->BoosterIntro->activeSelf());
}

TEST_F(LevelInterface, ABoosterTeachesItselfAtItsUnlockLevel) {
  world.StartGameAt(6);
  // The flag and the stock are set between StartGameAt and Load, because the level decides at its
  // start whether to teach the booster. With the flag left true the tutorial would count as done.
  world.Record()->CurrentData.IsExtraLengthTutorialComplete = false;
  const int before = ServerDataExtension::GetPowerUpCount(PowerUpType::ExtraLength);
  ServerDataExtension::SetPowerUpCount(PowerUpType::ExtraLength, -before);
  world.Load("game");
  world.RunSeconds(0.6f);
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::BoosterTutorial);
  EXPECT_TRUE(world.HasLog("[GameBoosters] Triggering tutorial for ExtraLength."));
  // The stock was brought to zero above, so this one is the free booster that comes with the
  // tutorial.
  EXPECT_EQ(ServerDataExtension::GetPowerUpCount(PowerUpType::ExtraLength), 1);
  ASSERT_TRUE(world.Tap("LevelCanvas/MainPanel/PlayingUI/PowerUpsPanel/LengthBtn"));
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::None);
}

TEST_F(LevelInterface, TheCueBallPottedMessageShowsOnceForFourSeconds) {
  InLevel(2);
  PlayingUI* ui = PlayingUI::Instance();
  ui->OnWhiteBallPoted();
  // The second call comes 2 seconds into the message and must not extend it. At 2 + 2.2 = 4.2
  // seconds the panel is gone, whereas a restarted timer would keep it up until 6.
  world.RunSeconds(2);
  ui->OnWhiteBallPoted();
  EXPECT_TRUE(ui->BallPotMessagePanel->activeSelf());
  world.RunSeconds(2.2f);
  EXPECT_FALSE(ui->BallPotMessagePanel->activeSelf());
}

TEST_F(LevelInterface, ThePotRewardFliesToTheScoreBarAndTheLastPotWins) {
  InLevel(2);
  auto* driver = Kelvra_PlayingHandler::Instance();
  ASSERT_TRUE(driver->IsBallSpawn);
  // Listing the balls as potted makes the table count as cleared without a shot. The loop reads
  // one list and appends to the other, so its iterators stay valid, and empty references are
  // passed over.
  for (auto& ball : driver->RemainingBalls)
    if (ball) driver->PotedBalls.push_back(ball);
  engine::AudioSystem::Get().ClearPlayLog();
  Kelvra_CoinHandler::Instance()->SpawnCombo({0, 0, 0});
  // The win is reached within a short limit, while the reward's sound below gets a longer one: the
  // level does not wait for the flight to end.
  ASSERT_TRUE(world.RunUntil([] { return Kelvra_UIHandler::Instance()->IsGameCompleted; }, 30));
  EXPECT_TRUE(Kelvra_UIHandler::Instance()->IsWinning);
  // The sound marks the reward's arrival at the score bar, so waiting for it also puts the pool
  // check after the flight.
  EXPECT_TRUE(world.RunUntil([&] { return world.CountSounds("SFX_IncCoins") == 1; }, 240));
  EXPECT_EQ(Kelvra_CoinHandler::Instance()->SpawnParticle.size(), 1u);  // back in the pool
}

TEST_F(LevelInterface, BeforeTheLessonIsDoneTheRewardStaysWhereItRose) {
  InLevel(1, false);
  Kelvra_CoinHandler::Instance()->SpawnCombo({0, 0, 0});
  // Three seconds give a flight time to show itself. An empty pool and no arrival sound mean the
  // reward has neither come back nor reached the bar.
  world.RunSeconds(3);
  EXPECT_TRUE(Kelvra_CoinHandler::Instance()->SpawnParticle.empty());
  EXPECT_EQ(world.CountSounds("SFX_IncCoins"), 0);
}

// The lesson is walked in order, and each stage depends on the one before: closing the welcome
// screen, dragging the strip, an aim ray that meets a ball, then the pull on the stick. Events are
// counted at the stages to show that none is sent twice.
TEST_F(LevelInterface, LevelOneTeachesDragAimAndShootWithThePointer) {
  InLevel(1, false);
  auto* tutorial = TutorialManager::Instance();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::Welcome);
  EXPECT_TRUE(tutorial->isRotationLock);
  EXPECT_TRUE(Shown(TutorialStep::Welcome));
  EXPECT_EQ(world.CountEvents("GAME_INTRO_STARTED"), 1);

  ASSERT_TRUE(world.Tap("TutorialCanvas/Welcome"));
  EXPECT_FALSE(Shown(TutorialStep::Welcome));
  EXPECT_EQ(world.CountEvents("GAME_INTRO_COMPLETED"), 1);
  // The drag step exists when the strip hook is set. Otherwise the lesson has already gone past
  // it, and the check after this block accepts that.
  if (ShotHooks::IsStripDragged) {
    EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::Drag);
    EXPECT_TRUE(Shown(TutorialStep::Drag));
    ASSERT_TRUE(world.DragStrip(20));  // the strip's first drag moves the lesson on
  }
  // Aiming (or, once the aim ray already reaches a ball, the shot's step).
  EXPECT_GE(static_cast<int>(TutorialManager::tutorialStep), static_cast<int>(TutorialStep::Aim));
  EXPECT_EQ(world.CountEvents("GAME_TUTORIAL_STARTED"), 1);

  // The aim ray reaching a ball opens the shot's step.
  world.RunUntil([] { return TutorialManager::tutorialStep == TutorialStep::Shoot; }, 120);
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::Shoot);
  EXPECT_TRUE(Shown(TutorialStep::Shoot));
  world.RunSeconds(0.5f);

  // Pulling the stick down and letting go shoots and ends the lesson.
  auto* power = Kelvra_PowerHandle::Instance();
  ASSERT_NE(power, nullptr);
  engine::Camera* camera = engine::Camera::main();
  engine::Vector3 grip = power->cue->transform().position();
  engine::Vector3 from = camera->WorldToScreenPoint(grip);
  // The pull is given in world units, 1.5 down from the grip, and then projected, so its length on
  // screen follows the camera.
  engine::Vector3 to = camera->WorldToScreenPoint({grip.x, grip.y - 1.5f, grip.z});
  world.host().DragScreen({from.x, from.y}, {to.x, to.y}, 20);
  world.RunSeconds(0.5f);
  EXPECT_TRUE(world.HasLog("Tutorial Completed."));
  EXPECT_EQ(world.CountEvents("GAME_TUTORIAL_COMPLETED"), 1);
  // The finished lesson leaves the step at Welcome, the same value it had at the start. The step
  // alone therefore cannot tell a finished lesson from a new one; the event and the hidden screen
  // can.
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::Welcome);
  EXPECT_FALSE(Shown(TutorialStep::Shoot));
  // Whatever the lesson's shot did, the next turn offers the stick again.
  if (!Kelvra_UIHandler::Instance()->IsGameCompleted) {
    // The limit is long because the balls have to come to rest before the stick opens again.
    ASSERT_TRUE(world.RunUntil([&] { return power->IsOpen; }, 1800));
    world.RunSeconds(0.5f);
    // An open stick could still be shrunk out of sight, so its scale is checked as well as the
    // flag.
    EXPECT_GT(power->transform().localScale().x, 0.5f);
  }
}

TEST_F(LevelInterface, WithTheLessonDoneALevelStartsUnlockedWithoutScreens) {
  // The step is static and outlives a level, so a stale value is planted before entering and the
  // new level has to clear it.
  TutorialManager::tutorialStep = TutorialStep::BoosterTutorial;  // left open when a level was quit
  InLevel(3);
  EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::None);
  EXPECT_FALSE(TutorialManager::Instance()->isRotationLock);
  for (int step = 0; step <= static_cast<int>(TutorialStep::Level35); ++step)
    EXPECT_FALSE(Shown(static_cast<TutorialStep>(step))) << step;
}

// The stored functions return true while a hint is still due. Tapping the hint's button turns that
// to false, and clearing the settings makes it due again.
TEST_F(LevelInterface, EachHintIsShownOnceUntilTheStoredSettingIsCleared) {
  InLevel(2);
  // `step` is cast to TutorialStep, so the ShotHooks constants must keep the same numbers as the
  // enum. `screen` is both the object name under TutorialCanvas and the label in failures.
  struct Case {
    int step;
    const char* screen;
    bool (*stored)();
  };
  const Case cases[] = {{ShotHooks::kLevel25, "Level25", &TutorialManager::Level25},
                        {ShotHooks::kLevel35, "Level35", &TutorialManager::Level35}};
  for (const Case& c : cases) {
    EXPECT_TRUE(c.stored()) << c.screen;
    ShotHooks::ShowTutorialStep(c.step);  // as the power control opens on that level
    EXPECT_TRUE(Shown(static_cast<TutorialStep>(c.step)));
    EXPECT_TRUE(TutorialManager::Instance()->isRotationLock);
    ASSERT_TRUE(world.Tap(std::string("TutorialCanvas/") + c.screen + "/NextBtn"));
    EXPECT_FALSE(c.stored()) << c.screen;
    EXPECT_EQ(TutorialManager::tutorialStep, TutorialStep::None);
    EXPECT_FALSE(TutorialManager::Instance()->isRotationLock);
    EXPECT_FALSE(Shown(static_cast<TutorialStep>(c.step)));
  }
  engine::SettingsStore::Current().DeleteAll();
  EXPECT_TRUE(TutorialManager::Level25());
  EXPECT_TRUE(TutorialManager::Level35());
}

}  // namespace

namespace {

// A picture of a level's interface, written only when FENNICK_POPUP_SHOTS names a folder.
TEST(LevelInterfaceShot, WritesALevelWithTheBoosterPanel) {
  const char* dir = std::getenv("FENNICK_POPUP_SHOTS");
  // An unset variable and an empty one both skip the test. The null check comes first, so the
  // pointer is not read when there is no value.
  if (!dir || !*dir) GTEST_SKIP() << "set FENNICK_POPUP_SHOTS to a folder to write the picture";
  flowtest::FlowOptions options;
  // Rendering is chosen in the options because they are handed to the world when it is built; the
  // screenshot at the end needs a rendered frame.
  options.render = true;
  FlowWorld world(options);
  world.StartGameAt(3);
  world.Load("game");
  world.RunSeconds(1.5f);
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot((std::filesystem::path(dir) / "Level3.png").string()));
}

}  // namespace

namespace {

// While a hint or a booster tutorial is on screen the table's controls wait: a pull on the stick
// gathers no force and strikes nothing, and the spin button opens nothing; with the step over,
// both work again.
TEST_F(LevelInterface, HintAndBoosterTutorialStepsHoldTheStickAndTheSpinButton) {
  InLevel(3);
  auto* power = Kelvra_PowerHandle::Instance();
  auto* cue = Kelvra_CueController::Instance();
  ASSERT_TRUE(power && cue);
  // A closed stick or blocked input would also gather no force. Waiting for both first means that
  // the zeros below can be put down to the tutorial step.
  ASSERT_TRUE(world.RunUntil([&] { return power->IsOpen && InputController::CanInput; }, 600));
  world.RunSeconds(0.5f);
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 knob = power->cue->transform().position();
  const engine::Vector3 end = power->posEnd->transform().position();
  const engine::Vector3 from = camera->WorldToScreenPoint(knob);
  // The target lies half of the way from the knob to the end mark: a knob at y 2 and an end at y
  // -2 would give y 0.
  const engine::Vector3 to = camera->WorldToScreenPoint({knob.x, knob.y + (end.y - knob.y) * 0.5f, knob.z});
  // Pulls halfway and reports the force gathered just before letting go.
  auto pull = [&] {
    world.host().PointerDown({from.x, from.y});
    world.host().RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
      // The pointer goes down in ten equal parts, one frame each, so the control sees a drag and
      // not a jump. At i = 5 it has covered half of the distance, and at i = 10 it is at `to`.
      world.host().PointerMove({from.x, from.y + (to.y - from.y) * static_cast<float>(i) / 10});
      world.host().RunFrames(1);
    }
    const float force = power->_CurrentForce;
    world.host().PointerUp({to.x, to.y});
    world.host().RunFrames(2);
    return force;
  };
  for (TutorialStep step : {TutorialStep::Level25, TutorialStep::Level35, TutorialStep::BoosterTutorial}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The step is set directly and no screen is opened, so the controls have to obey the step
    // itself and not a screen that catches the pointer.
    TutorialManager::tutorialStep = step;
    EXPECT_EQ(pull(), 0.0f);
    EXPECT_FALSE(cue->_isstartedshoot);
    // The tap must land on the button while the selector stays shut; a tap that missed would make
    // the next check meaningless.
    ASSERT_TRUE(world.Tap("LevelCanvas/CueSpin"));
    EXPECT_FALSE(cue->_isspinsaw);
  }
  TutorialManager::tutorialStep = TutorialStep::None;
  ASSERT_TRUE(world.Tap("LevelCanvas/CueSpin"));
  EXPECT_TRUE(cue->_isspinsaw);
  world.RunSeconds(0.5f);
  world.host().PointerDown({from.x, from.y});  // a tap on the selector closes it
  world.host().RunFrames(2);
  world.host().PointerUp({from.x, from.y});
  world.RunSeconds(0.5f);
  // The selector has to be closed before the last pull, which could otherwise be taken by it and
  // not by the stick.
  ASSERT_FALSE(cue->_isspinsaw);
  EXPECT_GT(pull(), 0.0f);
}

}  // namespace

namespace {

// A shot that pots level 1's ball sounds as it goes: the cue's stroke, the ball-on-ball knock and
// the pocket, in that order.
TEST_F(LevelInterface, AShotSoundsItsStrokeTheKnockAndThePocketInOrder) {
  InLevel(1);
  // Sounds from entering the level are cleared, so the positions found below belong to the shot.
  engine::AudioSystem::Get().ClearPlayLog();
  ASSERT_TRUE(world.PlayLevelToWin());
  // Gives the place in the play log of the first sound with this name, or -1 if it was not played.
  // A smaller index means an earlier sound.
  auto first = [&](const std::string& name) {
    const auto sounds = world.Sounds();
    for (size_t i = 0; i < sounds.size(); ++i)
      if (sounds[i].name == name) return static_cast<int>(i);
    return -1;
  };
  const int stroke = first("SFX_cue_collision");
  const int knock = first("SFX_BallCollision");
  const int pocket = first("SFX_pocket");
  // These checks must come before the order is compared: a stroke that never sounded has index -1,
  // which would pass as earlier than the knock.
  ASSERT_GE(stroke, 0);
  ASSERT_GE(knock, 0);
  ASSERT_GE(pocket, 0);
  EXPECT_LT(stroke, knock);
  EXPECT_LT(knock, pocket);
}

}  // namespace
