// The power stick: pull to force and stroke time, a pull that shoots, and releases that must not.
#include <cmath>
#include <vector>

#include "cue_world.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "src/playerdata/ServerDataExtension.h"
#include "src/ui/MenuManager.h"
#include "src/ui/Popup.h"

namespace cue_test {
namespace {

// A row follows one pull through the stick's sums. The force and the 0..45 value come from the
// rounded precision, the stroke time from the raw pull. For 0.125 with a maximum of 20.5:
// precision 0.12, force 0.12 * 20 = 2.4, stick force 0.12 * 45 = 5.4, while the stroke stays
// 0.125.
struct PullCase {
  float pull;       // fraction of the stick
  float cuePower;   // the stick's maximum force
  float precision;  // hundredths, halves to even
  float force;
  float stickForce;  // 0..45
  float stroke;      // seconds
};

class PullTable : public ::testing::TestWithParam<PullCase> {};

TEST_P(PullTable, GivesForceStickForceAndStrokeTime) {
  const PullCase& c = GetParam();
  float precision = Kelvra_PowerHandle::Precision(c.pull);
  EXPECT_FLOAT_EQ(precision, c.precision);
  EXPECT_FLOAT_EQ(Kelvra_PowerHandle::ForceFor(precision, c.cuePower), c.force);
  // This value is worked out here from the returned precision: 1.4 * 45 = 63 is held at 45, and
  // -0.3 * 45 = -13.5 is held at 0.
  EXPECT_NEAR(std::clamp(precision * 45, 0.0f, 45.0f), c.stickForce, 1e-4f);
  EXPECT_FLOAT_EQ(Kelvra_PowerHandle::StrokeTime(c.pull), c.stroke);
}

INSTANTIATE_TEST_SUITE_P(
    Pulls, PullTable,
    ::testing::Values(PullCase{0.5f, 10.7f, 0.5f, 5.0f, 22.5f, 0.5f},      // the integer part of the maximum
                      PullCase{0.125f, 20.5f, 0.12f, 2.4f, 5.4f, 0.125f},  // the half goes to the even hundredth
                      PullCase{0.135f, 20.5f, 0.14f, 2.8f, 6.3f, 0.135f},
                      PullCase{1.4f, 20.5f, 1.4f, 20.5f, 45.0f, 0.45f},  // beyond the end: the maximum
                      PullCase{-0.3f, 20.5f, -0.3f, 0.0f, 0.0f, 0.3f},   // above the rest: nothing
                      PullCase{0.7f, 20.5f, 0.7f, 14.0f, 31.5f, 0.45f},
                      PullCase{0.6f, 20.5f, 0.6f, 12.0f, 27.0f, 0.6f}));

// The arguments are the grip's height, the rest height and the end height. A grip at 0 between 2
// and -2 gives (2 - 0) / 4 = 0.5. A grip at -3 gives 5 / 4 = 1.25, so the share is not cut off at
// 1.
TEST(PullFraction, IsTheGripsShareOfTheStickAndNothingWithoutAStick) {
  EXPECT_FLOAT_EQ(Kelvra_PowerHandle::PullFraction(0.0f, 2.0f, -2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Kelvra_PowerHandle::PullFraction(-3.0f, 2.0f, -2.0f), 1.25f);
  // Rest and end at the same height leave a stick of length zero, so the plain division would have
  // a zero divisor. The expected answer is 0.
  float flat = Kelvra_PowerHandle::PullFraction(1.0f, 2.0f, 2.0f);
  EXPECT_FALSE(std::isnan(flat));
  EXPECT_EQ(flat, 0.0f);
}

class PowerStick : public CueWorld {
 protected:
  void SetUp() override {
    // The base set-up resets ShotHooks, so the hooks below have to be installed after it. The cue
    // ball comes before OpenControl because `power` is null until AddCueBall has run.
    CueWorld::SetUp();
    AddCueBall({0, -2});
    object = AddBall({0, 1});
    // The hooks read and write this fixture's own fields, so a test sets `moves` and sees what the
    // shot spent without any UI in the scene.
    ShotHooks::MoveCounter = [this] { return moves; };
    ShotHooks::SetMoveCounter = [this](float m) { moves = m; };
    ShotHooks::SetUserOutOfSticks = [this](bool out) { outOfShots = out; };
    Ready(object->transform().position());
    power->OpenControl();
    host->RunFrames(20);  // the stick's opening animation
  }
  float moves = 3;
  bool outOfShots = false;
  Kelvra_PositionHandle* object = nullptr;
};

TEST_F(PowerStick, AHalfPullStrikesInTheNextStepWithItsForceAndSpendsAMove) {
  float restY = power->cue->transform().position().y;
  Pull(0.5f);
  EXPECT_TRUE(power->mouseDown);
  EXPECT_NEAR(power->_CurrentForcePrecison, 0.5f, 0.011f);
  // The force is copied while the finger is still down, because the release puts the grip back at
  // rest. The strike must later report exactly this value.
  float force = power->_CurrentForce;
  EXPECT_NEAR(force, 0.5f * std::trunc(SD::StickCuePower), 0.41f);
  LetGo();
  ASSERT_TRUE(host->RunUntil([&] { return cue->_isballmoving; }, 120));
  EXPECT_EQ(moves, 2);
  EXPECT_FALSE(outOfShots);
  EXPECT_EQ(cue->lastshotspowers, force);
  EXPECT_NEAR(power->cue->transform().position().y, restY, 1e-4f);  // the grip is back at rest
  // The cue ball stands at (0, -2) and the object ball at (0, 1), straight above it, so a true
  // shot has upward speed and next to none sideways.
  EXPECT_GT(Body(cueBall)->velocity().y, 0.5f);
  EXPECT_NEAR(Body(cueBall)->velocity().x, 0, 0.05f);
}

TEST_F(PowerStick, TheLastMoveLeavesThePlayerOutOfShots) {
  // One move is left, so the shot takes the counter to 0, and that is when the out-of-sticks hook
  // has to be called with true.
  moves = 1;
  Pull(0.3f);
  LetGo();
  ASSERT_TRUE(host->RunUntil([&] { return cue->_isballmoving; }, 120));
  EXPECT_EQ(moves, 0);
  EXPECT_TRUE(outOfShots);
}

TEST_F(PowerStick, AReleaseWithoutPullNeitherShootsNorSpendsAMove) {
  // A zero pull still presses the knob and moves the pointer, but onto the same point. The touch
  // is therefore real and only the force is missing.
  Pull(0.0f);
  EXPECT_EQ(power->_CurrentForce, 0);
  LetGo();
  // Sixty frames give a stroke started by mistake the time to show itself before the checks.
  host->RunFrames(60);
  EXPECT_FALSE(cue->_isballmoving);
  EXPECT_FALSE(power->mouseDown);
  EXPECT_FALSE(power->isCueTouch);
  EXPECT_EQ(moves, 3);
  EXPECT_LT(Body(cueBall)->velocity().magnitude(), 1e-4f);
}

TEST_F(PowerStick, AReleaseUnderAPopupIsAReleaseWithoutForce) {
  float restY = power->cue->transform().position().y;
  Pull(0.6f);
  ASSERT_TRUE(power->mouseDown);
  // The popup goes up after the press was accepted, so this is about the release and not about a
  // refused touch.
  auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Create();
  auto* popup = GameObject::Create("Popup")->AddComponent<Tobrel::Scripts::CommonUI::Popups::Popup>();
  menu->popupStack.emplace_back(popup);
  LetGo();
  EXPECT_FALSE(power->mouseDown);
  EXPECT_FALSE(power->isCueTouch);
  EXPECT_NEAR(power->cue->transform().position().y, restY, 1e-4f);
  EXPECT_EQ(power->_StickHandle->localPosition(), Kelvra_PowerHandle::kIdleAnchor);
  // deactivateDone is one of the flags that refuse a touch down, so if it stayed set here the
  // stick could not be pulled again.
  EXPECT_FALSE(power->deactivateDone);

  // Once the popup is gone the finger moving about does not pull the stick.
  menu->popupStack.clear();
  host->PointerMove(Screen({0, -4, kZ}));
  host->RunFrames(30);
  EXPECT_NEAR(power->cue->transform().position().y, restY, 1e-4f);
  EXPECT_FALSE(cue->_isballmoving);
  EXPECT_EQ(moves, 3);
}

// Each row holds a pointer to a live flag, and one flag at a time is raised and lowered again. A
// refusal can therefore be traced to that flag alone.
TEST_F(PowerStick, ATouchDownIsRefusedWhileTheCueIsBusy) {
  struct Case {
    const char* name;
    bool* flag;
  };
  const std::vector<Case> cases = {
      {"cue turning", &cue->ismoving},
      {"spin selector open", &cue->_isspinsaw},
      {"shot started", &cue->_isstartedshoot},
      {"strike pending", &cue->_isshouldnot},
      {"turn in progress", &cue->_isturninprocess},
      {"stroke playing", &power->isShortTacking},
      {"after a stroke", &power->deactivateDone},
  };
  const Vector3 knob = power->cue->transform().position();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both results are cleared first, so a value left by an earlier row cannot pass for this row's
    // answer.
    power->mouseDown = power->isCueTouch = false;
    *c.flag = true;
    power->OnStickDown(knob);
    EXPECT_FALSE(power->mouseDown);
    EXPECT_FALSE(power->isCueTouch);
    *c.flag = false;
  }
  // With every flag down the same touch at the same point is taken, which shows that the flags and
  // not the position caused the refusals.
  power->OnStickDown(knob);
  EXPECT_TRUE(power->mouseDown);
  EXPECT_TRUE(power->isCueTouch);
}

TEST_F(PowerStick, AStrokeWhoseForceDroppedToZeroLetsTheNextTouchTryAgain) {
  Pull(0.5f);
  LetGo();
  ASSERT_TRUE(power->isShortTacking);
  // The counter is zeroed after the release, while the stroke is already playing. No strike may
  // follow, and _isstartedshoot and _isshouldnot must end up false, since either one would refuse
  // the next touch.
  cue->_stepcounter = 0;
  host->RunFrames(60);
  EXPECT_FALSE(cue->_isstartedshoot);
  EXPECT_FALSE(cue->_isshouldnot);
  EXPECT_EQ(power->cueMainRenderer->color, power->EnableColor);
  EXPECT_FALSE(cue->_isballmoving);
  EXPECT_EQ(moves, 3);
}

TEST_F(PowerStick, OpeningAndClosingFollowMovesTargetsAndLevelZero) {
  struct Case {
    const char* name;
    int level;
    float moves;
    bool targets;
    bool opens;
    const char* closing;  // the stick's state after HideControl(false)
  };
  const std::vector<Case> cases = {
      {"moves left", 3, 2, true, true, "ShotPowerAnimation"},
      {"no moves left", 3, 0, true, false, "CueHide"},
      {"every target potted", 3, 2, false, false, "CueHide"},
      {"level zero", 0, 2, true, true, "CueHide"},
  };
  // The list is kept aside because the rows replace it, and it is put back after the loop.
  auto remaining = playing->RemainingBalls;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The two calls bring the stick to the same start for each row: closed and in the CueHide
    // state. A row before may have left it in ShotPowerAnimation.
    power->HideControl(false);
    power->HideControl(true);
    ASSERT_FALSE(power->IsOpen);
    ASSERT_EQ(power->_animation->GetCurrentState(), "CueHide");
    ServerDataExtension::SetLevelIndex(c.level);
    moves = c.moves;
    playing->RemainingBalls = c.targets ? remaining : decltype(remaining){};
    power->OpenControl();
    EXPECT_EQ(power->IsOpen, c.opens);
    if (c.opens) {
      // On level zero the stick counts as open but its animation stays at CueHide, so IsOpen alone
      // does not tell that it is visible.
      EXPECT_EQ(power->_animation->GetCurrentState(), c.level == 0 ? "CueHide" : "MakeVisible");
    }
    power->HideControl(false);
    EXPECT_FALSE(power->IsOpen);
    EXPECT_EQ(power->_animation->GetCurrentState(), c.closing);
  }
  playing->RemainingBalls = remaining;
}

// Level zero neither opens the stick when the controls show nor turns the cue after a turn.
TEST_F(PowerStick, OnLevelZeroTheControlsNeverOpenTheStickNorTurnTheCue) {
  // Level 3 runs through the same steps as a counterpart: it shows that the calls do open the
  // stick and set the flag when the level is not zero.
  for (int level : {0, 3}) {
    SCOPED_TRACE(level);
    power->HideControl(false);
    ASSERT_FALSE(power->IsOpen);
    ServerDataExtension::SetLevelIndex(level);
    cue->_iscanshowcontroller = true;
    cue->ShowControl();
    EXPECT_EQ(power->IsOpen, level != 0);
    // The flag is lowered first, so a true value afterwards can only come from the turn event
    // invoked next.
    cue->WhiteRotationupdate = false;
    Kelvra_PlayingHandler::OnTurnComplete.Invoke();
    EXPECT_EQ(cue->WhiteRotationupdate, level != 0);
  }
}

}  // namespace
}  // namespace cue_test
