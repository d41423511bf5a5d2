// Small objects of the level scene through the shipped game: the catch area beneath the table, the
// cue ball's in-hand spot test, the pocket tooltip with its close button, and the start screen's
// quit button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FlowWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "src/levelgame/flow/Dunmere_BallInHand.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/Kelvra_ToolTips.h"
#include "src/levelgame/flow/kelvra_demo.h"
#include "src/levelgame/table/Kelvra_CueController.h"
#include "src/levelgame/table/Kelvra_PositionHandle.h"
#include "src/levelgame/table/Kelvra_TableHandler.h"

namespace {

using engine::Vector3;
using flowtest::FlowWorld;

// The helpers find live objects of the current level and return plain pointers that they do not
// own. Fetch them again after entering another level, because the scene's objects are then
// replaced.
class LevelExtras : public ::testing::Test {
 protected:
  void InLevel(int level, bool tutorialDone = true) { world.EnterLevel(level, tutorialDone); }
  static Kelvra_PositionHandle* Cue() { return Kelvra_CueController::Instance()->_Kelvra_PositionHandle.get(); }
  // Returns the first active ball that is neither the cue ball nor an obstacle, or null when there
  // is none.
  static Kelvra_PositionHandle* ObjectBall() {
    for (auto& b : Kelvra_PlayingHandler::Instance()->SpawnBalls)
      if (b && !b->IsWhiteBall && !b->IsObstacleBall && b->gameObject().activeInHierarchy()) return b.get();
    return nullptr;
  }
  // The search includes inactive objects, since the tooltip is hidden until it is first used. Null
  // means that the canvas or the component is missing.
  static Kelvra_ToolTips* ToolTips() {
    engine::GameObject* canvas = engine::FindByPath("ToolTipsCanvas");
    return canvas ? canvas->GetComponentInChildren<Kelvra_ToolTips>(true) : nullptr;
  }
  // Puts a ball inside the catch area.
  static void Drop(Kelvra_PositionHandle& ball) {
    Vector3 p = ball.transform().position();
    p.z = kelvra_demo::kTop + 5;
    // Body and transform are moved together, so physics and scene agree on the place before the
    // next frame. Moving one alone could let the other pull the ball back.
    ball.Rb->SetPosition(p);
    ball.transform().SetPosition(p);
  }
  FlowWorld world;
};

TEST_F(LevelExtras, APottedBallFallsIntoTheCatchAreaAfterItsPotCompletes) {
  // The first level's lesson, played with the pointer: every pot drops beneath the table.
  InLevel(1, false);
  // Collects the potted balls that ended in the catch area, for the checks after the loop.
  std::vector<Kelvra_PositionHandle*> caught;
  ASSERT_TRUE(world.PlayLevelToWin([] {}, 3));
  world.RunSeconds(2.0f);
  for (auto& b : Kelvra_PlayingHandler::Instance()->PotedBalls) {
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->IsActivated);
    // Stopped where it met the area, not fallen on.
    const float z = b->transform().position().z;
    // Depth grows with z, and the band is half a unit. If kTop were 1, a ball at 1.3 would count
    // as caught, while one that had fallen to 3 would not.
    if (z > kelvra_demo::kTop && z < kelvra_demo::kTop + 0.5f) caught.push_back(b.get());
  }
  // Without this check an empty list would let the loop below pass without testing a ball.
  ASSERT_FALSE(caught.empty()) << "no potted ball reached the catch area";
  for (Kelvra_PositionHandle* b : caught) EXPECT_TRUE(b->m_startingpot) << "taken off before its pot completed";
  EXPECT_GE(world.CountSounds("SFX_pocket"), static_cast<int>(caught.size()));
}

TEST_F(LevelExtras, TheCatchAreaStopsTheCueBallAndLeavesOtherBalls) {
  InLevel(2);
  // `stopped` is the expected result: the area freezes the cue ball unless it is in hand, and
  // leaves an object ball that has not been potted alone.
  struct Case {
    const char* name;
    bool cueBall;
    bool inHand;
    bool stopped;
  } cases[] = {
      {"an object ball still in play", false, false, false},
      {"the cue ball in hand", true, true, false},
      {"the cue ball", true, false, true},
  };
  for (const Case& c : cases) {
    Kelvra_PositionHandle* ball = c.cueBall ? Cue() : ObjectBall();
    ASSERT_TRUE(ball) << c.name;
    const Vector3 home = ball->transform().position();
    Kelvra_CueController::Instance()->IsBallInHand = c.inHand;
    // The ball is given some speed, so that the zero velocity expected of a stopped ball is the
    // area's doing.
    ball->Rb->SetVelocity({0.5f, 0, 0});
    Drop(*ball);
    world.host().RunFrames(2);
    // Being stopped shows as a kinematic body. The ball stays active in all three cases, unlike a
    // potted one, which is switched off.
    EXPECT_EQ(ball->Rb->isKinematic(), c.stopped) << c.name;
    if (c.stopped) {
      EXPECT_EQ(ball->Rb->velocity(), Vector3{}) << c.name;
    }
    EXPECT_TRUE(ball->gameObject().activeSelf()) << c.name;
    // Back on the table for the next case.
    Kelvra_CueController::Instance()->IsBallInHand = false;
    // The stopped case leaves the body kinematic, so that is undone before the ball is put back;
    // otherwise it would stay frozen on the table.
    ball->Rb->SetIsKinematic(false);
    ball->Rb->SetPosition(home);
    ball->transform().SetPosition(home);
    world.host().RunFrames(2);
  }
}

TEST_F(LevelExtras, TheSpotTestFreesOnlyAPointWhereTheClothIsAlone) {
  InLevel(2);
  auto* cue = Kelvra_CueController::Instance();
  auto* spot = cue->GetComponent<Dunmere_BallInHand>();
  ASSERT_TRUE(spot);
  // The spot test writes its result to the cue controller it refers to, so the checks below rely
  // on this link.
  ASSERT_EQ(spot->white_ball.get(), cue);
  Kelvra_PositionHandle* ball = ObjectBall();
  ASSERT_TRUE(ball);
  // The cue ball's own spot (its sphere and in-hand trigger never count), another ball's, and a
  // point off the table where nothing is.
  cue->_isballinhandtriggers->SetEnabled(true);
  world.host().RunFrames(1);
  // `before` is the flag's value going in and `after` the value expected. Cloth alone clears the
  // flag, another ball sets it, and an empty place leaves it as it was, which takes two rows to
  // show.
  struct Case {
    const char* name;
    Vector3 point;
    bool before;
    bool after;
  } cases[] = {
      {"the cue ball's spot", cue->transform().position(), true, false},
      {"an object ball's spot", ball->transform().position(), false, true},
      {"nothing there, was set", {200, 200, -0.28f}, true, true},
      {"nothing there, was clear", {200, 200, -0.28f}, false, false},
  };
  for (const Case& c : cases) {
    // In the first two rows the flag starts at the opposite of the expected value, so a test that
    // did nothing would fail.
    cue->is_position_can_not_move = c.before;
    spot->ExplosionDamage(c.point);
    EXPECT_EQ(cue->is_position_can_not_move, c.after) << c.name;
  }
}

TEST_F(LevelExtras, ThePocketToolTipShowsOverItsPocketAndItsButtonClosesIt) {
  InLevel(3);
  Kelvra_ToolTips* tips = ToolTips();
  ASSERT_TRUE(tips);
  EXPECT_FALSE(tips->gameObject().activeInHierarchy());
  auto* table = Kelvra_TableHandler::Instance();
  ASSERT_TRUE(table);
  ASSERT_FALSE(table->Pots.empty());
  // The tooltip keeps one entry for each pot of the table.
  EXPECT_EQ(tips->Pockets.size(), table->Pots.size());

  const Vector3 pocket = table->Pots[0]->transform().position();
  const engine::Sprite* star = engine::RenderSystem::Get().sprites().Get("Star");
  tips->SetToolTip("Corner pocket", "Pot a ball here for <b>double</b> points.", pocket, {0.2f, 0, 0}, 0, true, star);
  // The tooltip is given time to appear before its state and position are read.
  world.RunSeconds(0.4f);
  ASSERT_TRUE(tips->gameObject().activeInHierarchy());
  ASSERT_TRUE(tips->MaskArea->activeInHierarchy());
  EXPECT_EQ(tips->HeaderText->text, "Corner pocket");
  EXPECT_EQ(tips->NotesText->text, "Pot a ball here for <b>double</b> points.");
  EXPECT_EQ(tips->Icon->sprite, star);
  // The expected place is the pocket plus the offset passed to SetToolTip, projected by the main
  // camera.
  const Vector3 want = engine::Camera::main()->WorldToScreenPoint(pocket + Vector3{0.2f, 0, 0});
  const engine::Vector2 got = engine::ScreenCenterOf(static_cast<engine::RectTransform&>(tips->MaskArea->transform()));
  // The ring's centre may be off by up to 1.5 screen units on each axis.
  EXPECT_NEAR(got.x, want.x, 1.5f);
  EXPECT_NEAR(got.y, want.y, 1.5f);

  ASSERT_TRUE(world.Tap("ToolTipsCanvas/ToolTips/Box/CloseBtn"));
  EXPECT_FALSE(tips->gameObject().activeInHierarchy());
  // activeSelf shows that the mask was switched off itself, and is not just hidden along with its
  // parent.
  EXPECT_FALSE(tips->MaskArea->activeSelf());

  // Shown again after a close; without the mask the ring is hidden too, and no sprite keeps the icon.
  tips->SetToolTip("Side pocket", "", pocket, {}, 1, false, nullptr);
  world.RunSeconds(0.4f);
  EXPECT_TRUE(tips->gameObject().activeInHierarchy());
  EXPECT_FALSE(tips->MaskArea->activeInHierarchy());
  EXPECT_EQ(tips->HeaderText->text, "Side pocket");
  EXPECT_EQ(tips->Icon->sprite, star);
}

TEST(StartScreen, TheQuitButtonStopsTheProgram) {
  FlowWorld world;
  world.Load("main");
  world.RunSeconds(0.5f);
  // The flag is checked before the tap too, so the change below comes from the button. Quitting is
  // a request recorded by the engine, and the test carries on after it.
  EXPECT_FALSE(world.engine().quitRequested());
  ASSERT_TRUE(world.Tap("Canvas/QuitBtn"));
  EXPECT_TRUE(world.engine().quitRequested());
}

// A picture of the pocket tooltip, written only when FENNICK_POPUP_SHOTS names a folder.
TEST(LevelExtrasShot, WritesThePocketToolTip) {
  const char* dir = std::getenv("FENNICK_POPUP_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set FENNICK_POPUP_SHOTS to a folder to write the picture";
  flowtest::FlowOptions options;
  // The option is set before the world is built from it, as the picture needs rendering to be on.
  options.render = true;
  FlowWorld world(options);
  world.StartGameAt(3);
  world.Load("game");
  world.RunSeconds(1.0f);
  auto* tips = engine::FindByPath("ToolTipsCanvas")->GetComponentInChildren<Kelvra_ToolTips>(true);
  auto* table = Kelvra_TableHandler::Instance();
  // The table must have a pot, because the first one gives the tooltip its place.
  ASSERT_TRUE(tips && table && !table->Pots.empty());
  tips->SetToolTip("Corner pocket", "Pot a ball here for <b>double</b> points.", table->Pots[0]->transform().position(),
                   {}, 0, true, nullptr);
  world.RunSeconds(0.5f);
  EXPECT_TRUE(engine::RenderSystem::Get().SaveScreenshot((std::filesystem::path(dir) / "ToolTips.png").string()));
}

}  // namespace
