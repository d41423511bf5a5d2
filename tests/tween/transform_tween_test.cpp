// Transform builders: punch (the button press), blendable moves, shake, rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tweentest;

namespace {

using TransformTweens = EngineTest;

// The press animation of a button: punch by (s, s, 1), 0.25 s, 2 vibrations, elasticity 1, linear,
// unscaled, scale set back to 1 at the end.
Tween Press(Transform& t, float s, bool* done) {
  Tweens::Kill(&t);
  return Tweens::DOPunchScale(t, {s, s, 1}, 0.25f, 2, 1).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&t, done] {
    t.SetLocalScale({1, 1, 1});
    *done = true;
  });
}

TEST_F(TransformTweens, PressAnimationNumbersAtTimeScaleZero) {
  SetTimeScale(0);
  GameObject* go = Make("button");
  Transform& tr = go->transform();
  bool done = false;
  Press(tr, -0.1f, &done);
  // Two segments weighted 1:2: out to the punch in 1/12 s, back to the start by 0.25 s.
  Run(5);
  ExpectVec(tr.localScale(), {0.9f, 0.9f, 2.0f}, 2e-3f);
  Run(5);
  ExpectVec(tr.localScale(), {0.95f, 0.95f, 1.5f}, 2e-3f);
  EXPECT_TRUE(Tweens::IsTweening(&tr));
  Run(4);
  EXPECT_FALSE(done);
  Run(1);  // 15 frames of unscaled time = 0.25 s
  EXPECT_TRUE(done);
  EXPECT_EQ(tr.localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(Tweens::IsTweening(&tr));
}

TEST_F(TransformTweens, PunchEndsExactlyAtItsStartAndElasticitySwingsPast) {
  struct Case {
    float elasticity;
    bool swingsPast;
  } cases[] = {{1.0f, true}, {0.5f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    GameObject* go = Make("p");
    go->transform().SetLocalPosition({0.3f, -0.7f, 0.1f});
    Tweens::DOPunchPosition(go->transform(), {0.5f, 0, 0}, 1.0f, 10, c.elasticity).SetEase(Ease::Linear);
    float lo = 0, hi = 0;
    for (int i = 0; i < 60; ++i) {
      Run(1);
      float off = go->transform().localPosition().x - 0.3f;
      lo = std::min(lo, off);
      hi = std::max(hi, off);
    }
    EXPECT_EQ(go->transform().localPosition(), Vector3(0.3f, -0.7f, 0.1f)) << c.elasticity;
    EXPECT_LE(hi, 0.5f + 1e-5f);  // the first peak falls between frames
    EXPECT_GT(hi, 0.4f);
    EXPECT_EQ(lo < -0.01f, c.swingsPast) << c.elasticity << " " << lo;
    if (c.swingsPast) {
      EXPECT_LE(lo, -0.4f * c.elasticity * 0.5f);
    }
    Destroy(go);
    Run(1);
  }
}

TEST_F(TransformTweens, BlendableMovesAddTogether) {
  GameObject* go = Make("ball");
  Transform& tr = go->transform();
  tr.SetPosition({1, 1, 0});
  Tweens::DOBlendableMoveBy(tr, {2, 0, 0}, 1.0f);
  Tweens::DOBlendableMoveBy(tr, {0, 3, 0}, 0.5f).SetEase(Ease::InBack);
  Tweens::DOBlendableMoveBy(tr, {-1, 1, 0}, 0.75f);
  Run(30);
  tr.SetPosition(tr.position() + Vector3(0, 0, 5));  // someone else moves it meanwhile
  Run(30);
  ExpectVec(tr.position(), {2, 5, 5});
  // A plain move overrides; a blendable one on top of it still adds.
  tr.SetLocalPosition({});
  Tweens::DOLocalMoveX(tr, 4, 0.5f);
  Tweens::DOBlendableLocalMoveBy(tr, {0, 1, 0}, 0.5f);
  Run(30);
  ExpectVec(tr.localPosition(), {4, 1, 0});
}

TEST_F(TransformTweens, ShakeStaysWithinStrengthAndReturns) {
  GameObject* go = Make("cam");
  Transform& tr = go->transform();
  tr.SetLocalPosition({1, 2, 0});
  Tweens::DOShakePosition(tr, 0.5f, {15, 5, 0}, 15, 5, true);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    Run(1);
    Vector3 off = tr.localPosition() - Vector3(1, 2, 0);
    EXPECT_LE(std::fabs(off.x), 15.0f + 1e-3f);
    EXPECT_LE(std::fabs(off.y), 5.0f + 1e-3f);
    EXPECT_EQ(off.z, 0.0f);
    moved = moved || off.magnitude() > 1;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(tr.localPosition(), Vector3(1, 2, 0));
}

TEST_F(TransformTweens, RotateTakesTheShortWayUnlessAskedForSpins) {
  GameObject* go = Make("r");
  Transform& tr = go->transform();
  tr.SetLocalEulerAngles({0, 0, 350});
  Tweens::DOLocalRotate(tr, {0, 0, 10}, 1).SetEase(Ease::Linear);
  Run(30);
  EXPECT_NEAR(tr.localEulerAngles().z, 0.0f, 0.05f);  // through 360, not back through 180
  Run(30);
  EXPECT_NEAR(tr.localEulerAngles().z, 10.0f, 1e-3f);
  float maxSeen = 0;
  Tweens::DORotate(tr, {0, 0, 370}, 1, Tweens::RotateMode::FastBeyond360).SetEase(Ease::Linear);
  for (int i = 0; i < 30; ++i) {
    Run(1);
    maxSeen = std::max(maxSeen, tr.eulerAngles().z);
  }
  EXPECT_NEAR(tr.eulerAngles().z, 190.0f, 0.05f);  // half of a 360 turn
  EXPECT_GT(maxSeen, 180.0f);
}

}  // namespace
