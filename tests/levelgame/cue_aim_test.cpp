// Aiming: tap selection, the ghost ball, the strike's order and force, the snap to the ghost point.
#include <cmath>
#include <string>
#include <vector>

#include "cue_world.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "src/levelgame/table/Kelvra_TapParticle.h"
#include "src/services/FirebaseData.h"
#include "src/ui/MenuManager.h"
#include "src/ui/Popup.h"

namespace cue_test {
namespace {

// The direction the cue shoots: minus its right axis.
Vector3 Aim(const Kelvra_CueController& cue) { return -cue._CueHandle->transform().right(); }

float AngleTo(Vector3 from, Vector3 to, Vector3 dir) {
  Vector3 want = to - from;
  return Vector2::Angle({want.x, want.y}, {dir.x, dir.y});
}

class Aiming : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    AddCueBall({0, -2});
    object = AddBall({1.0f, 0.5f});
    Ready({0, 3, kZ});  // aimed straight up, past the ball
  }
  void Tap(Vector3 world) {
    host->PointerDown(Screen(world));
    host->RunFrames(2);
    host->PointerUp(Screen(world));
    host->RunFrames(40);  // the cue's 0.5 s turn
  }
  Kelvra_PositionHandle* object = nullptr;
};

TEST_F(Aiming, ATapJustInsideTheReachOfABallTurnsTheCueToIt) {
  Vector3 ball = object->transform().position();
  Tap({ball.x - 0.59f, ball.y, kZ});
  EXPECT_TRUE(cue->IsClickOnBalls);
  EXPECT_EQ(cue->nearest_possible_tapped_ball.get(), object);
  EXPECT_NEAR(cue->nearest_distance_of_tapped_ball, 0.59f, 1e-3f);
  EXPECT_LT(AngleTo(cueBall->transform().position(), ball, Aim(*cue)), 0.5f);
  EXPECT_EQ(cue->_taponparticle->SaveColor, object->tempColor);
  EXPECT_NEAR(cue->_taponparticle->transform().position().x, ball.x, 1e-4f);
}

TEST_F(Aiming, ATapAtTheReachTurnsTheCueToTheTouchPointInstead) {
  Vector3 ball = object->transform().position();
  Vector3 touch{ball.x - 0.6f, ball.y, kZ};
  Tap(touch);
  EXPECT_FALSE(cue->IsClickOnBalls);
  EXPECT_LT(AngleTo(cueBall->transform().position(), touch, Aim(*cue)), 0.5f);
  EXPECT_GT(AngleTo(cueBall->transform().position(), ball, Aim(*cue)), 3.0f);
}

TEST_F(Aiming, AMovedTouchOnTheClothDoesNotTurnTheCueToIt) {
  Vector3 before = Aim(*cue);
  Vector3 touch{-1.0f, 0.5f, kZ};
  host->PointerDown(Screen(touch));
  host->RunFrames(1);
  host->PointerUp(Screen({-1.0f, 0.52f, kZ}));
  host->RunFrames(40);
  EXPECT_GT(AngleTo(cueBall->transform().position(), touch, Aim(*cue)), 10.0f);
  // The drag itself turned the cue a little at most.
  EXPECT_LT(Vector2::Angle({before.x, before.y}, {Aim(*cue).x, Aim(*cue).y}), 2.0f);
}

TEST_F(Aiming, ADragOnTheClothTurnsTheCueTheWayTheFingerGoes) {
  // Below the ball, a drag to the right turns the aim (pointing up) anticlockwise, to the left.
  Vector3 before = Aim(*cue);
  host->DragScreen(Screen({-0.5f, -3.0f, kZ}), Screen({0.5f, -3.0f, kZ}), 20);
  host->RunFrames(5);
  Vector3 after = Aim(*cue);
  EXPECT_GT(Vector2::SignedAngle({before.x, before.y}, {after.x, after.y}), 1.0f);
}

TEST_F(Aiming, TheGhostBallSitsWhereTheCueBallWillTouchTheAimedBall) {
  AimAt(object->transform().position());
  host->RunFrames(1);
  Vector3 c = cueBall->transform().position(), b = object->transform().position();
  Vector3 expected = b - (b - c).normalized() * (2 * SD::kBallRadius);
  Vector3 ghost = cue->_circle->transform().position();
  EXPECT_NEAR(ghost.x, expected.x, 0.01f);
  EXPECT_NEAR(ghost.y, expected.y, 0.01f);
  EXPECT_EQ(cue->ReflactionBall.get(), object);
  EXPECT_EQ(cue->_BallNumber, 1);
  EXPECT_TRUE(cue->_isballcollision);
  EXPECT_TRUE(cue->_line03->gameObject().activeSelf());
}

TEST_F(Aiming, TheGhostBallLooksThroughATriggerZoneToTheBallBehindIt) {
  Vector3 c = cueBall->transform().position(), b = object->transform().position();
  GameObject* zone = GameObject::Create("WindZoneTrigger");
  zone->SetLayer(SD::kPocketLayer);
  Vector3 mid = (c + b) * 0.5f;
  zone->transform().SetPosition(mid);
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetSize({0.8f, 0.8f, 1});
  box->SetIsTrigger(true);
  AimAt(b);
  host->RunFrames(1);
  Vector3 expected = b - (b - c).normalized() * (2 * SD::kBallRadius);
  Vector3 ghost = cue->_circle->transform().position();
  EXPECT_NEAR(ghost.x, expected.x, 0.01f);
  EXPECT_NEAR(ghost.y, expected.y, 0.01f);
  EXPECT_EQ(cue->hitInfo.collider, box);  // the zone was the first thing the aim met
}

// The aim lines are not worked out again while nothing they depend on changes: after a still
// moment, each change still shows at the next step.
TEST_F(Aiming, AfterAStillMomentTheLinesFollowEveryChange) {
  Vector3 c = cueBall->transform().position();
  auto ghostFor = [&](Vector3 b) { return b - (b - c).normalized() * (2 * SD::kBallRadius); };
  auto expectGhostAt = [&](Vector3 expected, const char* what) {
    Vector3 ghost = cue->_circle->transform().position();
    EXPECT_NEAR(ghost.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(ghost.y, expected.y, 0.01f) << what;
  };
  AimAt(object->transform().position());
  host->RunFrames(30);
  expectGhostAt(ghostFor(object->transform().position()), "still");

  // The aimed ball set a little aside (the aim stays).
  Vector3 moved = object->transform().position() + Vector3{0.1f, 0, 0};
  object->transform().SetPosition(moved);
  host->RunFrames(1);
  const Vector3 d = Aim(*cue);
  const float along = Vector3::Dot(moved - c, d);
  const float side = (moved - c - d * along).magnitude();
  const float reach = along - std::sqrt(4 * SD::kBallRadius * SD::kBallRadius - side * side);
  expectGhostAt(c + d * reach, "ball moved");
  EXPECT_EQ(cue->ReflactionBall.get(), object);

  // The object line hidden from outside comes back.
  host->RunFrames(30);
  cue->_line03->gameObject().SetActive(false);
  host->RunFrames(1);
  EXPECT_TRUE(cue->_line03->gameObject().activeSelf());

  // The ball taken off the table: the line runs on past where it was.
  host->RunFrames(30);
  object->m_collider->SetEnabled(false);
  host->RunFrames(1);
  EXPECT_EQ(cue->_BallNumber, 0);
  EXPECT_FALSE(cue->_line03->gameObject().activeSelf());
  EXPECT_GT(Vector3::Distance(cue->_circle->transform().position(), c), reach + 0.5f);

  // A zone that appears on the line is met first, and the ghost ball stops at it.
  host->RunFrames(30);
  GameObject* zone = GameObject::Create("WindZoneTrigger");
  zone->SetLayer(SD::kPocketLayer);
  zone->transform().SetPosition((c + moved) * 0.5f);
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetSize({0.8f, 0.8f, 1});
  box->SetIsTrigger(true);
  host->RunFrames(1);
  EXPECT_EQ(cue->hitInfo.collider, box);
  EXPECT_LT(Vector3::Distance(cue->_circle->transform().position(), c), reach);
}

// The turn a drag gives: below the ball a drag goes the finger's way; above it a sideways drag
// that began above turns the other way; an up-down drag turns opposite ways left and right of it.
TEST_F(Aiming, TheDragsSignFollowsWhereTheTouchIsAgainstTheCueBall) {
  struct Case {
    const char* name;
    Vector3 from, to;
    int sign;  // of the signed angle the aim turns by
  };
  const std::vector<Case> cases = {
      {"below, to the right", {-0.5f, -3.0f, kZ}, {0.5f, -3.0f, kZ}, +1},
      {"below, to the left", {0.5f, -3.0f, kZ}, {-0.5f, -3.0f, kZ}, -1},
      {"above, to the right", {-0.6f, -0.9f, kZ}, {0.4f, -0.9f, kZ}, -1},
      {"above, to the left", {0.4f, -0.9f, kZ}, {-0.6f, -0.9f, kZ}, +1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vector3 before = Aim(*cue);
    host->DragScreen(Screen(c.from), Screen(c.to), 20);
    host->RunFrames(5);
    Vector3 after = Aim(*cue);
    const float turned = Vector2::SignedAngle({before.x, before.y}, {after.x, after.y});
    EXPECT_GT(turned * static_cast<float>(c.sign), 1.0f) << turned;
  }
  // Up and down drags: opposite turns on the two sides of the ball.
  auto turnOf = [&](float x) {
    Vector3 before = Aim(*cue);
    host->DragScreen(Screen({x, -1.6f, kZ}), Screen({x, -0.6f, kZ}), 20);
    host->RunFrames(5);
    Vector3 after = Aim(*cue);
    return Vector2::SignedAngle({before.x, before.y}, {after.x, after.y});
  };
  const float right = turnOf(1.2f), left = turnOf(-1.2f);
  EXPECT_GT(std::fabs(right), 1.0f);
  EXPECT_LT(right * left, 0.0f) << right << " " << left;
}

TEST_F(Aiming, AtTurnStartTheCueFacesTheSortedBallElseARemainingBallElseTheOrigin) {
  Kelvra_PositionHandle* second = AddBall({-1.5f, 2.0f});
  host->RunFrames(1);
  std::vector<engine::Ref<Kelvra_PositionHandle>> sorted{second, object};
  struct Case {
    const char* name;
    std::vector<engine::Ref<Kelvra_PositionHandle>>* sorted;
    std::vector<engine::Ref<Kelvra_PositionHandle>> remaining;
    Vector3 target;
  };
  const std::vector<Case> cases = {
      {"sorted first", &sorted, {object}, second->transform().position()},
      {"no sorted list", nullptr, {object}, object->transform().position()},
      {"nothing left", nullptr, {}, {0, 0, kZ}},
  };
  const auto remaining = playing->RemainingBalls;
  // Past the levels whose cue is turned by the auto-aim.
  auto& autoRotate = FirebaseData::Data().ConstantData.AutoRotateLevelIndex;
  const int savedAutoRotate = autoRotate;
  autoRotate = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AimAt({0, 3, kZ});
    playing->SortedBalls = c.sorted;
    playing->RemainingBalls = c.remaining;
    cue->WhiteRotationupdate = true;
    host->RunFrames(2);
    EXPECT_FALSE(cue->WhiteRotationupdate);
    EXPECT_LT(AngleTo(cueBall->transform().position(), c.target, Aim(*cue)), 0.5f);
  }
  playing->SortedBalls = nullptr;
  playing->RemainingBalls = remaining;
  autoRotate = savedAutoRotate;
}

TEST_F(Aiming, AnOpenPopupBlocksTheDragAndTheTurnStartAim) {
  auto* menu = Tobrel::Scripts::CommonUI::MenuManager::Create();
  auto* popup = GameObject::Create("Popup")->AddComponent<Tobrel::Scripts::CommonUI::Popups::Popup>();
  menu->popupStack.emplace_back(popup);
  const Vector3 before = Aim(*cue);
  host->DragScreen(Screen({-0.5f, -3.0f, kZ}), Screen({0.5f, -3.0f, kZ}), 20);
  cue->WhiteRotationupdate = true;
  host->RunFrames(5);
  EXPECT_LT(Vector2::Angle({before.x, before.y}, {Aim(*cue).x, Aim(*cue).y}), 0.01f);
  EXPECT_TRUE(cue->WhiteRotationupdate);  // waits for the popup to close
  menu->popupStack.clear();
  host->RunFrames(2);
  EXPECT_FALSE(cue->WhiteRotationupdate);
}

class Strike : public CueWorld {
 protected:
  void SetUp() override {
    frameTime = kOneStep;
    CueWorld::SetUp();
    AddCueBall({0, -2});
    object = AddBall({0.3f, 1.0f});
    Ready(object->transform().position());
  }
  void Fire(float force) {
    cue->_stepcounter = force;
    cue->_isshouldnot = true;
    RunSteps(1);
  }
  Kelvra_PositionHandle* object = nullptr;
};

TEST_F(Strike, RunsInOrderMovesToTheAssistLayerAndPushesForOneStep) {
  std::vector<std::string> order;
  Kelvra_CueController::OnTurnStart.Subscribe(steps, [&] {
    order.push_back("turnstart");
    EXPECT_FALSE(cue->_isturninprocess);
    EXPECT_EQ(cue->gameObject().layer(), SD::kCueBallLayer);
    EXPECT_EQ(cue->savestartposition, cueBall->transform().position());
  });
  ShotHooks::CollectData = [&](bool) {
    order.push_back("collect");
    EXPECT_TRUE(cue->_isturninprocess);
  };
  ShotHooks::AddData = [&] { order.push_back("add"); };
  ShotHooks::PowerButtonsStatus = [&](bool) { order.push_back("buttons"); };
  power->mouseDown = power->isCueTouch = true;
  ShotHooks::CollectData = [&, first = ShotHooks::CollectData](bool open) {
    first(open);
    EXPECT_TRUE(power->mouseDown);  // the sticks are reset after the undo snapshot
  };

  Vector3 dir = Aim(*cue);
  Fire(10);
  EXPECT_EQ(order, (std::vector<std::string>{"turnstart", "collect", "add"}));
  EXPECT_FALSE(power->mouseDown);
  EXPECT_EQ(cue->gameObject().layer(), SD::kAssistLayer);
  EXPECT_TRUE(cue->_isdatasent);
  EXPECT_FALSE(cue->_isshouldnot);
  EXPECT_TRUE(cue->_isballmoving);
  EXPECT_EQ(cue->TotalBallShootCount, 1);
  EXPECT_FALSE(cue->_TargetLines->activeSelf());
  for (auto& body : playing->BallRb) EXPECT_FLOAT_EQ(body->maxAngularVelocity, 100);

  // F = ((cue power + 1) x 0.001 + 0.03) x 10 x the multiplier, for one fixed step of a 0.08 ball.
  float expected = ((SD::CuePower + 1) * 0.001f + 0.03f) * 10 * SD::AdditonalPower * SD::TimeDeltaTime / 0.08f;
  Vector3 v = Body(cueBall)->velocity();
  EXPECT_NEAR(v.magnitude(), expected, 0.05f);
  EXPECT_LT(Vector2::Angle({v.x, v.y}, {dir.x, dir.y}), 0.5f);
  RunSteps(1);
  EXPECT_LE(Body(cueBall)->velocity().magnitude(), v.magnitude() + 1e-4f);  // no second push
}

TEST_F(Strike, AWeakForceStrikesAsTwoAndThePlayerBeforeTheTutorialAlwaysAtThirty) {
  Fire(1);
  EXPECT_EQ(cue->lastshotspowers, 2);
  Tobrel::UserDataHandle::Instance()->UserData.CurrentData.IsTutorialComplete = false;
  cue->_isballmoving = false;
  Fire(5);
  EXPECT_EQ(cue->lastshotspowers, 30);
}

TEST_F(Strike, NothingIsStruckWhileTheCueBallIsPotted) {
  game->isWhiteBallPoted = true;
  Fire(10);
  EXPECT_TRUE(cue->_isshouldnot);
  EXPECT_EQ(cue->TotalBallShootCount, 0);
  EXPECT_LT(Body(cueBall)->velocity().magnitude(), 1e-4f);
}

TEST_F(Strike, TheCueBallReachesTheAimedBallFromTheGhostPointAndSendsItThePredictedWay) {
  Vector3 ghost = cue->_circle->transform().position();
  Vector3 predicted = cue->_ShotDirection;
  ASSERT_GT(predicted.magnitude(), 0.9f);
  Fire(12);
  ASSERT_EQ(cue->gameObject().layer(), SD::kAssistLayer);
  Vector3 atSnap;
  for (int i = 0; i < 200 && cue->gameObject().layer() == SD::kAssistLayer; ++i) {
    RunSteps(1);
    atSnap = cueBall->transform().position();
  }
  ASSERT_EQ(cue->gameObject().layer(), SD::kCueBallLayer);
  // The snap happened before this step's simulation: the ball is at most one step past the ghost.
  float step = Body(cueBall)->velocity().magnitude() * 0.01f + 0.06f;
  EXPECT_LT(Vector2::Distance({atSnap.x, atSnap.y}, {ghost.x, ghost.y}), step);
  RunSteps(5);
  Vector3 v = Body(object)->velocity();
  ASSERT_GT(v.magnitude(), 0.5f);
  EXPECT_LT(Vector2::Angle({v.x, v.y}, {predicted.x, predicted.y}), 3.0f);
  EXPECT_TRUE(cue->IsFirstCollision);
}

TEST_F(Strike, AFirstContactWithoutImpulseSendsTheAimedBallThePredictedWaySlowly) {
  ASSERT_EQ(cue->CurrentHitBall.get(), object);
  Vector3 predicted = cue->_ShotDirection;
  engine::Collision c;
  c.gameObject = &object->gameObject();
  c.collider = object->m_collider.get();
  c.relativeVelocity = {0, 5, 0};  // impulse stays zero
  cue->OnCollisionEnter(c);
  Vector3 v = Body(object)->velocity();
  EXPECT_NEAR(v.x, predicted.x * 0.025f * 5, 1e-4f);
  EXPECT_NEAR(v.y, predicted.y * 0.025f * 5, 1e-4f);
  EXPECT_TRUE(cue->IsFirstCollision);
  EXPECT_FALSE(cue->pocket_founded);
}

TEST_F(Strike, ACushionBeforeAnyBallEndsTheAssistedContactAndLaterOnesChangeNothing) {
  Fire(10);
  ASSERT_EQ(cue->gameObject().layer(), SD::kAssistLayer);
  GameObject* cushion = GameObject::Create("Cushion");
  cushion->SetTag("bumper");
  engine::Collision c;
  c.gameObject = cushion;
  cue->OnCollisionEnter(c);
  EXPECT_EQ(cue->gameObject().layer(), SD::kCueBallLayer);
  EXPECT_TRUE(cue->IsFirstCollision);
  cue->gameObject().SetLayer(SD::kAssistLayer);
  cue->OnCollisionEnter(c);
  EXPECT_EQ(cue->gameObject().layer(), SD::kAssistLayer);
}

}  // namespace
}  // namespace cue_test
