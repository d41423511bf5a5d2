// Shot feel on the shipped tables: a level plays alike at any frame rate, the power curve, the cue
// ball's rolling spin and the stroke's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cue_world.h"
#include "engine/render/ParticleSystem.h"
#include "src/levelgame/table/Kelvra_Pots.h"
#include "tools/shotprobe/ShotWorld.h"

namespace cue_test {
namespace {

class ShotFeel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(shotprobe::Prepare(std::string(FENNICK_SOURCE_DIR) + "/assets")); }
  static void TearDownTestSuite() { shotprobe::Finish(); }
};

TEST_F(ShotFeel, ALevelPlaysToTheSameResultAtAnyFrameRate) {
  // One pointer timeline (four taps, drags and pulls) on levels 4 and 7, each with a pot.
  for (int level : {4, 7}) {
    std::vector<shotprobe::FrameRun> runs;
    for (int fps : {30, 60, 120, 144}) runs.push_back(shotprobe::PlayTimeline(level, fps));
    ASSERT_TRUE(runs[0].loaded) << level;
    EXPECT_GE(runs[0].potted, 1) << level;
    for (size_t i = 1; i < runs.size(); ++i)
      EXPECT_EQ(shotprobe::Compare(runs[0], runs[i]), "") << "level " << level << " at " << runs[i].fps << " fps";
  }
}

TEST_F(ShotFeel, DistanceGrowsSmoothlyWithThePull) {
  const float length = 8;  // the classic table
  std::vector<float> cue;
  for (int i = 1; i <= 20; ++i) cue.push_back(shotprobe::LoneCueBallDistance(0, 0.05f * static_cast<float>(i)));
  // About a ball length at 5 %, a table length at half, two and a half table lengths at full.
  EXPECT_NEAR(cue.front(), 0.42f, 0.12f);
  EXPECT_NEAR(cue[9] / length, 1.0f, 0.25f);
  EXPECT_NEAR(cue.back() / length, 2.5f, 0.4f);
  for (size_t i = 1; i < cue.size(); ++i) {
    EXPECT_GT(cue[i], cue[i - 1]) << "pull " << 0.05 * static_cast<double>(i + 1);
    if (i >= 2) {
      EXPECT_LE(cue[i] / cue[i - 1], 2.0f) << "pull " << 0.05 * static_cast<double>(i + 1);
    }
  }
  // An object ball struck full and straight runs about two-thirds as far, at half and at full pull
  // (where it comes back off the far cushion).
  EXPECT_NEAR(shotprobe::ObjectBallDistance(0, 0.5f) / cue[9], 2.0f / 3, 0.1f);
  EXPECT_NEAR(shotprobe::ObjectBallDistance(0, 1.0f) / cue.back(), 2.0f / 3, 0.1f);
}

class RollingCueBall : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    AddCueBall({0, -3});
    object = AddBall({-1.0f, -1.0f});
    nearCushion = AddBall({1.0f, 2.6f});
    Ready({0, 4, kZ});
  }
  Kelvra_PositionHandle* object = nullptr;
  Kelvra_PositionHandle* nearCushion = nullptr;
};

// w = v x n / r, n the cloth's normal (+z): how a ball rolls on the cloth.
Vector3 Rolling(Vector3 v) { return Vector3{v.y, -v.x, 0} / SD::kBallRadius; }

TEST_F(RollingCueBall, SpinsAsItRollsLikeTheObjectBalls) {
  cue->_stepcounter = 20;
  cue->_isshouldnot = true;
  RunSteps(1);
  // Struck at its centre it slides at first; its spin is blended in from there.
  EXPECT_LT(Body(cueBall)->angularVelocity().magnitude(),
            0.5f * Body(cueBall)->velocity().magnitude() / SD::kBallRadius);
  RunSteps(60);
  Vector3 v = Body(cueBall)->velocity(), w = Body(cueBall)->angularVelocity();
  ASSERT_GT(v.magnitude(), 1.0f);
  EXPECT_NEAR(w.magnitude(), v.magnitude() / SD::kBallRadius, 0.02f * w.magnitude());
  EXPECT_GT(Vector3::Dot(w.normalized(), Rolling(v).normalized()), 0.999f);

  // An object ball rolling on the cloth turns the same way for the same motion.
  Body(object)->SetVelocity({0, 2, 0});
  RunSteps(80);
  Vector3 ov = Body(object)->velocity(), ow = Body(object)->angularVelocity();
  ASSERT_GT(ov.magnitude(), 0.5f);
  EXPECT_GT(Vector3::Dot(ow.normalized(), Rolling(ov).normalized()), 0.99f);
}

TEST_F(RollingCueBall, ABallRollingIntoACushionComesBackRolling) {
  Vector3 in{0, 3, 0};
  Body(nearCushion)->SetVelocity(in);
  Body(nearCushion)->SetAngularVelocity(Rolling(in));
  int steps = 0;
  while (Body(nearCushion)->velocity().y > 0 && steps++ < 120) RunSteps(1);
  ASSERT_LT(Body(nearCushion)->velocity().y, 0) << "never reached the cushion";
  float rebound = -Body(nearCushion)->velocity().y;
  RunSteps(20);  // back on the cloth
  Vector3 v = Body(nearCushion)->velocity(), w = Body(nearCushion)->angularVelocity();
  // Its roll turned round with it, so the cloth keeps it rolling instead of braking a backspin.
  EXPECT_GT(Vector3::Dot(w.normalized(), Rolling(v).normalized()), 0.9f);
  EXPECT_GT(-v.y, 0.75f * rebound);
}

class StrokeVolume : public CueWorld {
 protected:
  void SetUp() override {
    CueWorld::SetUp();
    AddCueBall({0, -3});
    Ready({0, 4, kZ});
    ShotHooks::PlaySound = [this](std::string_view name, float volume) {
      if (name == "SFX_cue_collision") volumes.push_back(volume);
    };
  }
  std::vector<float> volumes;
};

TEST_F(StrokeVolume, GrowsWithTheForceFromASoftTouchToAFullStroke) {
  const float full = std::trunc(SD::StickCuePower);
  cue->_stepcounter = 1;  // the softest stroke, struck as 2
  cue->_isshouldnot = true;
  RunSteps(1);
  ASSERT_EQ(volumes.size(), 1u);
  EXPECT_NEAR(volumes[0], 2 / full, 1e-4f);
  const float k = (SD::CuePower + 1) * 0.001f + 0.03f;
  EXPECT_NEAR(cue->StrokeVolume(k * full * SD::AdditonalPower), 1, 1e-5f);  // the full stroke
  EXPECT_FLOAT_EQ(cue->StrokeVolume(1e6f), 1);                              // never above it
  // Knocks by contact speed: a full-power stroke's speed is loud, a touch soft.
  EXPECT_NEAR(Kelvra_PositionHandle::KnockVolume(0.3f), 0.3f / Kelvra_PositionHandle::kLoudKnockSpeed, 1e-6f);
  EXPECT_FLOAT_EQ(Kelvra_PositionHandle::KnockVolume(Kelvra_PositionHandle::kLoudKnockSpeed), 1);
  EXPECT_FLOAT_EQ(Kelvra_PositionHandle::KnockVolume(30), 1);
}

}  // namespace
}  // namespace cue_test

namespace cue_test {
namespace {

TEST_F(CueWorld, EveryPocketThrowsItsCoinBurstForOneSecond) {
  ASSERT_EQ(table->AllPots.size(), 6u);
  for (auto& ref : table->AllPots) {
    Kelvra_Pots* pot = ref.get();
    ASSERT_TRUE(pot && pot->CoinParticles) << (pot ? pot->gameObject().name() : "");
    EXPECT_FALSE(pot->CoinParticles->isPlaying());
  }
  Kelvra_Pots* pot = table->AllPots.front().get();
  pot->PlayParticle();
  host->RunFrames(2);
  EXPECT_TRUE(pot->CoinParticles->isPlaying());
  EXPECT_GT(pot->CoinParticles->particleCount(), 0);
  host->RunFrames(static_cast<int>(1.2f / SD::TimeScale / host->frameTime()) + 2);  // 1 s of game time
  EXPECT_FALSE(pot->CoinParticles->isPlaying());
}

}  // namespace
}  // namespace cue_test
