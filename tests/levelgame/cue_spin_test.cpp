// Spin: the selector opened from its button, the marker held within 2.6 of the centre, the dot at
// 1 / 2.5 of its travel, the offset reaching the strike, and no aiming or stroke while it is open.
#include <cmath>

#include "cue_world.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "src/levelgame/table/Kelvra_CueSpinner.h"
#include "src/levelgame/table/Kelvra_SpinHandle.h"

namespace cue_test {
namespace {

class Spin : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    AddCueBall({0, -2});
    object = AddBall({0, 1});
    spin = Kelvra_SpinHandle::Build();
    spinner = GameObject::Create("CueSpin")->AddComponent<Kelvra_CueSpinner>();
    spinner->bigCueSpin = &spin->CueBallSpinAnimator->gameObject();
    spinner->blackRect = spin->blackRect;
    spin->icon_cuespin = spinner;
    ShotHooks::MoveCounter = [this] { return moves; };
    ShotHooks::SetMoveCounter = [this](float m) { moves = m; };
    Ready(object->transform().position());
    power->OpenControl();
    host->RunFrames(20);
  }
  void Open() {
    spinner->Open();
    host->RunFrames(20);  // the selector grows in and takes touches
  }
  // A drag on the selector from world point a to b, the finger kept down.
  void Press(Vector2 a) {
    host->PointerDown(Screen({a.x, a.y, 0}));
    host->RunFrames(1);
  }
  void MoveTo(Vector2 b) {
    host->PointerMove(Screen({b.x, b.y, 0}));
    host->RunFrames(2);
  }
  void Up() {
    host->PointerUp(host->engine().input().PointerPosition());
    host->RunFrames(2);
  }
  Vector2 Marker() const {
    Vector3 p = spin->circle1->localPosition();
    return {p.x, p.y};
  }
  float moves = 3;
  Kelvra_PositionHandle* object = nullptr;
  Kelvra_SpinHandle* spin = nullptr;
  Kelvra_CueSpinner* spinner = nullptr;
};

TEST_F(Spin, TheMarkerStaysWithinTheSelectorsCircle) {
  Open();
  ASSERT_TRUE(cue->_isspinsaw);
  ASSERT_TRUE(spin->coll->enabled());
  Press({0.5f, 0.5f});
  MoveTo({0.5f + 1.2f, 0.5f + 0.9f});  // 1.5 from the press: followed as it is
  EXPECT_NEAR(Marker().x, 1.2f, 1e-3f);
  EXPECT_NEAR(Marker().y, 0.9f, 1e-3f);
  MoveTo({0.5f + 2.4f, 0.5f + 1.8f});  // 3 from the press: held at 2.6 on the line to the finger
  EXPECT_NEAR(Marker().magnitude(), Kelvra_SpinHandle::kMaxTravel, 1e-3f);
  EXPECT_NEAR(Marker().x / Marker().y, 2.4f / 1.8f, 1e-3f);
  Up();
  EXPECT_FALSE(cue->_isspinsaw);
}

TEST_F(Spin, TheDotTakesAFifthOfTheMarkerTravelIntoTheStrike) {
  Open();
  Press({0, 0});
  MoveTo({1, 0});
  EXPECT_NEAR(spin->offsetSpin.x, 0.4f, 1e-4f);
  EXPECT_NEAR(spin->offsetSpin.y, 0, 1e-4f);
  EXPECT_NEAR(cue->_trickshotposition.y, -0.08f, 1e-5f);
  EXPECT_NEAR(cue->_trickshotposition.x, 0, 1e-6f);
  EXPECT_NEAR(cue->_trickshotposition.z, 0, 1e-6f);
  EXPECT_TRUE(spin->_isforwarded);  // |0.4| < 0.6 at a distance below 0.75
  Up();
  EXPECT_FALSE(cue->_isspinsaw);
  EXPECT_NEAR(spin->offsetSpin.x, 0.4f, 1e-4f);  // closing keeps it
  Vector2 hook = ShotHooks::OffsetSpin();
  EXPECT_NEAR(hook.x, 0.4f, 1e-4f);

  // The strike acts at the offset point and adds the spin's torque.
  host->RunFrames(20);
  Pull(0.4f);
  LetGo();
  ASSERT_TRUE(host->RunUntil([&] { return cue->_isballmoving; }, 120));
  Vector3 at = cue->_trickshot - cue->savestartposition;
  EXPECT_NEAR(at.x, 0, 1e-5f);
  EXPECT_NEAR(at.y, -0.08f, 1e-5f);
  EXPECT_GT(Body(cueBall)->angularVelocity().magnitude(), 0.01f);

  // The next turn's reset clears the spin.
  ShotHooks::ResetSpin();
  EXPECT_EQ(spin->offsetSpin, Vector3{});
  EXPECT_EQ(cue->_trickshotposition, Vector3{});
}

TEST_F(Spin, OpeningClearsTheLastSpinAndATapWithoutDragClearsIt) {
  Open();
  Press({0, 0});
  MoveTo({0, 1});
  Up();
  ASSERT_NEAR(spin->offsetSpin.y, 0.4f, 1e-4f);
  host->RunFrames(20);
  Open();
  EXPECT_EQ(spin->offsetSpin, Vector3{});
  EXPECT_EQ(cue->_trickshotposition, Vector3{});
  Press({0, 0});
  MoveTo({-1.5f, 0});
  Up();
  host->RunFrames(20);
  EXPECT_NEAR(spin->offsetSpin.x, -0.6f, 1e-4f);
  Open();
  Press({0.3f, 0.3f});
  Up();
  host->RunFrames(20);
  EXPECT_EQ(spin->offsetSpin, Vector3{});
  EXPECT_FALSE(spin->firstTouchDone);
}

TEST_F(Spin, WhileOpenNoStrokeTapOrDragTurnsOrStrikes) {
  Open();
  float angle = cue->_CueHandle->transform().rotation().eulerAngles().z;
  // The power stick: a full pull and release strikes nothing and spends no move.
  Pull(0.8f);
  EXPECT_FALSE(power->mouseDown);
  LetGo();
  host->RunFrames(60);
  EXPECT_FALSE(cue->_isballmoving);
  EXPECT_FALSE(cue->_isshouldnot);
  EXPECT_EQ(moves, 3);
  EXPECT_LT(Body(cueBall)->velocity().magnitude(), 1e-4f);

  // A tap on a ball and a drag on the cloth leave the aim as it was.
  Open();
  Vector3 b = object->transform().position();
  Vector3 side{b.x + 1.5f, b.y - 1, kZ};
  host->PointerDown(Screen(side));
  host->RunFrames(1);
  host->PointerUp(Screen(side));
  host->RunFrames(40);
  Open();
  host->DragScreen(Screen({1, -1, kZ}), Screen({1.8f, 0.5f, kZ}), 10);
  host->RunFrames(40);
  EXPECT_NEAR(cue->_CueHandle->transform().rotation().eulerAngles().z, angle, 1e-3f);
}

TEST_F(Spin, TheSelectorStaysShutWhileTheShotIsBusy) {
  cue->_isstartedshoot = true;
  spinner->Open();
  EXPECT_FALSE(cue->_isspinsaw);
  cue->_isstartedshoot = false;
  cue->_isturncomplete = true;
  spinner->Open();
  EXPECT_FALSE(cue->_isspinsaw);
  cue->_isturncomplete = false;
  ShotHooks::IsShufflingActive = [] { return true; };
  spinner->Open();
  EXPECT_FALSE(cue->_isspinsaw);
  ShotHooks::IsShufflingActive = nullptr;
  spinner->Open();
  EXPECT_TRUE(cue->_isspinsaw);
}

}  // namespace
}  // namespace cue_test
