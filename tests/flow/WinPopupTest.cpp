// The win popup: chimes and the score count-up on real time whatever the time scale, the
// animation by stars, Next (the next level, or the map after the last), the map button and the
// back key, and nothing left running after an early Next.
#include <cmath>

#include "PopupFixture.h"
#include "src/ui/MessagePopup.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "src/common/StaticData.h"
#include "src/levelgame/flow/LevelFlowHooks.h"
#include "src/levelgame/flow/LevelLibrary.h"
#include "src/ui/MenuWin.h"

namespace {

using Tobrel::Scripts::CommonUI::Popups::MenuWin;

// Drives the win popup inside a running game world and checks its chimes, score count-up,
// animation and ways out. Win notes the real time just before it shows the popup, and Times
// subtracts that start from each recorded sound, so Win has to come first for the offsets to mean
// anything. WaitForButtons is the usual step before a tap: the start of the count marks the end of
// the opening scene. The time scale is global, so TearDown sets it back to 1 for the next test.
class WinPopup : public flowtest::PopupFixture {
 protected:
  MenuWin* Win(int stars, int score) {
    start = engine::Time::realtimeSinceStartup();
    EXPECT_TRUE(LevelFlowHooks::ShowWinPopup(stars, score));
    return menu().GetPopupOpened<MenuWin>();
  }
  std::vector<double> Times(const std::string& sound) {
    std::vector<double> out;
    for (auto& s : world->Sounds())
      if (s.name == sound) out.push_back(s.realtime - start);
    return out;
  }
  void WaitForButtons(MenuWin* popup) {
    ASSERT_TRUE(world->RunUntil([&] { return popup->IsCounting(); }, 600));
    world->RunSeconds(0.4f);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }
  double start = 0;
};

TEST_F(WinPopup, ChimesAndCountUpRunOnRealTimeAtHalfSpeed) {
  StartAt(8);
  // At half speed, a timer on scaled time would need twice the real time: the first chime would
  // come at 2.0 s instead of 1.0 s and fail below.
  engine::Time::SetTimeScale(0.5f);
  MenuWin* popup = Win(3, 4500);
  ASSERT_NE(popup, nullptr);
  // The popup names the level just won, one below the level set by StartAt.
  EXPECT_EQ(popup->infoText->text, "You won level 7");
  EXPECT_EQ(popup->_skeletonGraphic->CurrentAnimation(), MenuWin::ThreeStarAnimation);

  double countStart = 0;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        // Every poll before the count must still show "0"; the poll that ends the wait also
        // records the moment.
        if (!popup->IsCounting()) {
          EXPECT_EQ(popup->scoreText->text, "0");
          return false;
        }
        countStart = engine::Time::realtimeSinceStartup() - start;
        return true;
      },
      600));
  const std::vector<double> chimes = Times("StarSound");
  ASSERT_EQ(chimes.size(), 3u);
  const double frame = 1.0 / 60.0 + 1e-6;
  // Expected at 1.0, 1.5 and 2.0 s, give or take one frame, because a sound can only start on a
  // frame.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(chimes[static_cast<size_t>(k)], 1.0 + 0.5 * k, frame) << k;
  EXPECT_EQ(Times("FireWorks").size(), 3u);
  // The character scene lasts 3 s of real time, then the count takes 2 s.
  EXPECT_NEAR(countStart, 3.0, 2 * frame);
  world->RunSeconds(1.0f);
  const int halfway = std::stoi(popup->scoreText->text);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 4500);
  // 1.0 + 1.1 = 2.1 s since the count began, just past its 2 s.
  world->RunSeconds(1.1f);
  EXPECT_EQ(popup->scoreText->text, "4500");
  EXPECT_EQ(popup->CurrentScore, 4500);
}

TEST_F(WinPopup, ZeroStarsPlaysTheOneStarSceneWithoutChimes) {
  StartAt(3);
  MenuWin* popup = Win(0, 900);
  EXPECT_EQ(popup->_skeletonGraphic->CurrentAnimation(), MenuWin::OneStarAnimation);
  // The chimes would have sounded before the count starts, so an empty list proves something only
  // after this wait.
  WaitForButtons(popup);
  EXPECT_TRUE(Times("StarSound").empty());
  EXPECT_EQ(MenuWin::AnimationFor(2), std::string(MenuWin::TwoStarAnimation));
}

TEST_F(WinPopup, NextStartsTheNextLevel) {
  StartAt(4);
  MenuWin* popup = Win(2, 2000);
  WaitForButtons(popup);
  ASSERT_TRUE(world->Tap("Popups/MenuWin/Panel/Buttons/NextBtn"));
  ASSERT_TRUE(SceneBecomes("game"));
  EXPECT_EQ(world->EventParam("ON_NEXT_LEVEL_CLICKED", "LEVEL_INDEX"), "04");
}

TEST_F(WinPopup, NextAfterTheLastLevelGoesToTheMap) {
  const int levels = static_cast<int>(LevelLibrary::Shared().Levels().size());
  // One past the last level makes the last level the one just won.
  StartAt(levels + 1);
  MenuWin* popup = Win(3, 5000);
  WaitForButtons(popup);
  ASSERT_TRUE(world->Tap("Popups/MenuWin/Panel/Buttons/NextBtn"));
  ASSERT_TRUE(SceneBecomes("map"));
  EXPECT_EQ(engine::SettingsStore::Current().GetInt(StaticData::MENU_WIN), 1);
}

TEST_F(WinPopup, TheBackKeyGoesToTheMapLikeTheMapButton) {
  StartAt(7);
  MenuWin* popup = Win(1, 1000);
  WaitForButtons(popup);
  PressBack();
  ASSERT_TRUE(SceneBecomes("map"));
  EXPECT_EQ(world->EventParam("ON_HOME_BTN_CLICKED", "LEVEL_INDEX"), "07");
}

TEST_F(WinPopup, AnEarlyNextLeavesNothingRunning) {
  StartAt(4);
  MenuWin* popup = Win(3, 4000);
  ASSERT_TRUE(world->RunUntil([&] { return popup->IsCounting(); }, 600));
  world->host().RunFrames(20);  // the buttons have grown in; the count is still running
  // A Ref, not the raw pointer, because the popup should be destroyed by the end and the Ref then
  // tests false.
  engine::Ref<MenuWin> ref(popup);
  ASSERT_TRUE(world->Tap("Popups/MenuWin/Panel/Buttons/NextBtn"));
  ASSERT_TRUE(SceneBecomes("game"));
  world->RunSeconds(3);
  EXPECT_FALSE(ref);
}

TEST_F(WinPopup, RemovesThePopupBelowIt) {
  StartAt(2);
  Open<Tobrel::Scripts::CommonUI::Popups::MessagePopup>();
  Win(1, 500);
  world->host().RunFrames(2);
  EXPECT_FALSE(world->IsOpen("MessagePopup"));
  EXPECT_TRUE(world->IsOpen("MenuWin"));
  EXPECT_EQ(menu().popupStack.size(), 1u);
}

}  // namespace
