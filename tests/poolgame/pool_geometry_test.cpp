// Rack draws over many seeds, spot geometry, the cue-ball re-spot and placement limits, the
// power stick's rounding and stroke, the spin pad and the strike point.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_PowerHandle.h"
#include "src/poolgame/Pool_SpawnBallHandler.h"
#include "src/poolgame/Pool_SpinHandle.h"
#include "src/poolgame/Pool_StaticData.h"
#include "support/TestHost.h"

namespace {

using Spot = Pool_SpawnBallHandler::Spot;
using SD = Pool_StaticData;

bool Is(Spot s, int row, int column) { return s.row == row && s.column == column; }

TEST(PoolRack, EveryRackIsLegalAndRacksDiffer) {
  testsupport::TestHost host;
  std::set<std::vector<int>> layouts;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    // Seeding before each draw makes a failing rack repeatable from the seed printed with it.
    engine::Random::InitState(seed);
    const auto rack = Pool_SpawnBallHandler::DrawRack();
    std::set<std::pair<int, int>> used;
    for (int n = 1; n <= 15; ++n) {
      const Spot s = rack[static_cast<size_t>(n)];
      ASSERT_GE(s.column, 0);
      ASSERT_LE(s.column, s.row);
      used.insert({s.row, s.column});
    }
    // Fifteen different spots for fifteen balls means that no two share one. With the column
    // limits above, all lie inside the triangle.
    ASSERT_EQ(used.size(), 15u) << seed;
    EXPECT_TRUE(Is(rack[1], 4, 0));
    EXPECT_TRUE(Is(rack[15], 4, 4));
    EXPECT_TRUE(Is(rack[9], 4, 3));
    EXPECT_TRUE(Is(rack[8], 2, 1));
    int apex = 0;
    for (int n = 1; n <= 15; ++n)
      if (Is(rack[static_cast<size_t>(n)], 0, 0)) apex = n;
    // The apex takes any ball that has no fixed spot: 1, 8, 9 and 15 are placed elsewhere. An apex
    // left at 0 would mean an empty front spot and fails here too.
    EXPECT_TRUE((apex >= 2 && apex <= 7) || (apex >= 10 && apex <= 14)) << apex;
    // Balls 2..7 sit among the first ten spots: never (4,2), (4,3), (4,4) or (2,1).
    for (int n = 2; n <= 7; ++n) {
      const Spot s = rack[static_cast<size_t>(n)];
      EXPECT_FALSE(Is(s, 4, 2) || Is(s, 4, 3) || Is(s, 4, 4) || Is(s, 2, 1) || Is(s, 4, 0));
    }
    std::vector<int> key;
    for (int n = 1; n <= 15; ++n)
      key.push_back(rack[static_cast<size_t>(n)].row * 5 + rack[static_cast<size_t>(n)].column);
    layouts.insert(key);
  }
  // Some seeds may draw the same rack, so a few repeats among the 300 are allowed.
  EXPECT_GT(layouts.size(), 250u);
}

TEST(PoolRack, SpotsAreRowsAlongXCentredOnTheApexLine) {
  const engine::Vector3 apex{2.6f, -0.69f, -0.24f};
  const float d = 0.19f;
  const engine::Vector3 a = Pool_SpawnBallHandler::SpotPosition({0, 0}, apex, d);
  EXPECT_FLOAT_EQ(a.x, apex.x);
  EXPECT_FLOAT_EQ(a.y, apex.y);
  const engine::Vector3 top = Pool_SpawnBallHandler::SpotPosition({4, 0}, apex, d);
  const engine::Vector3 bottom = Pool_SpawnBallHandler::SpotPosition({4, 4}, apex, d);
  // Rows are 1.8 radii apart: 1.8 * 0.19 * 4 = 1.368 beyond the apex for the last row.
  EXPECT_NEAR(top.x, apex.x + 1.8f * d * 4, 1e-5f);
  EXPECT_NEAR((top.y + bottom.y) / 2, apex.y, 1e-5f);
  // Neighbours never overlap.
  const engine::Vector3 b = Pool_SpawnBallHandler::SpotPosition({1, 0}, apex, d);
  // The row step alone is 0.342, less than the 0.38 between touching balls, so the sideways shift
  // has to supply the rest.
  EXPECT_GE((b - a).magnitude(), 2 * d);
}

TEST(PoolRespot, ScanStaysInsideThePlacementLimits) {
  // Free: the spot itself.
  EXPECT_FLOAT_EQ(Pool_CueController::RespotPoint(true, {}).x, 0.0f);
  EXPECT_FLOAT_EQ(Pool_CueController::RespotPoint(false, {}).x, -2.9f);
  // A ball on the spot: 0.1 steps to the left.
  const engine::Vector2 p = Pool_CueController::RespotPoint(false, {{-2.9f, -0.69f}});
  // The steps at -3.0, -3.1 and -3.2 are still too close to the ball, so the result must lie
  // beyond -3.2.
  EXPECT_LT(p.x, -2.9f + -0.3f);
  EXPECT_NEAR(p.y, -0.69f, 1e-6f);
  // Balls lined along the whole left half of the spot line: never past the limit.
  std::vector<engine::Vector2> line;
  // The balls stand 0.38 apart, which leaves no room for the cue ball between them.
  for (float x = 0.1f; x > -5.6f; x -= 0.38f) line.push_back({x, -0.69f});
  const engine::Vector2 q = Pool_CueController::RespotPoint(true, line);
  EXPECT_GE(q.x, SD::kLimitMinX);
  EXPECT_LE(q.x, SD::kLimitMaxX);
  for (auto b : line) EXPECT_GE((b - q).magnitude(), SD::kClearance - 1e-4f);
  // The whole spot line taken: another row inside the limits.
  for (float x = 0.4f; x < 5.6f; x += 0.38f) line.push_back({x, -0.69f});
  const engine::Vector2 r = Pool_CueController::RespotPoint(true, line);
  EXPECT_GE(r.x, SD::kLimitMinX);
  EXPECT_LE(r.x, SD::kLimitMaxX);
  EXPECT_GE(r.y, SD::kLimitMinY);
  EXPECT_LE(r.y, SD::kLimitMaxY);
  for (auto b : line) EXPECT_GE((b - r).magnitude(), SD::kClearance - 1e-4f);
}

// Before the break x is held to the head zone, so 4 is cut to its edge. Afterwards the same x is
// allowed, while y is cut to the table limit.
TEST(PoolPlacement, ClampsToTheHeadZoneBeforeTheBreak) {
  const engine::Vector3 far{4, 3, -0.24f};
  const engine::Vector3 head = Pool_CueController::ClampPlacement(far, false);
  EXPECT_FLOAT_EQ(head.x, SD::kLimitHeadMaxX);
  EXPECT_FLOAT_EQ(head.y, SD::kLimitMaxY);
  EXPECT_FLOAT_EQ(Pool_CueController::ClampPlacement(far, true).x, 4);
  EXPECT_FLOAT_EQ(Pool_CueController::ClampPlacement({-9, -9, 0}, true).x, SD::kLimitMinX);
  EXPECT_FLOAT_EQ(Pool_CueController::ClampPlacement({-9, -9, 0}, true).y, SD::kLimitMinY);
}

TEST(PoolPower, PullRoundsHalfToEvenAndGivesTheStroke) {
  struct Case {
    float raw, rounded;
  };
  // 0.125 is halfway between 0.12 and 0.13 and goes to the even 0.12; 0.135 goes up to 0.14 by the
  // same rule.
  for (const Case c :
       {Case{0.125f, 0.12f}, Case{0.135f, 0.14f}, Case{0.5f, 0.5f}, Case{0.004f, 0.0f}, Case{0.996f, 1.0f}}) {
    EXPECT_NEAR(Pool_PowerHandle::RoundedPull(c.raw), c.rounded, 1e-6f) << c.raw;
  }
  EXPECT_FLOAT_EQ(Pool_PowerHandle::ForceFor(1, 100), 100);
  // A pull beyond the full length gives no more than full force.
  EXPECT_FLOAT_EQ(Pool_PowerHandle::ForceFor(1.4f, 100), 100);
  // The force is a whole number: 0.37 of 100.7 is about 37.26 and gives 37.
  EXPECT_FLOAT_EQ(Pool_PowerHandle::ForceFor(0.37f, 100.7f), 37);
  EXPECT_FLOAT_EQ(Pool_PowerHandle::StrokeTime(1), 0.45f);
  // Long pulls share the stroke time of 0.45, while a pull of 0.3 takes 0.3.
  EXPECT_FLOAT_EQ(Pool_PowerHandle::StrokeTime(0.61f), 0.45f);
  EXPECT_FLOAT_EQ(Pool_PowerHandle::StrokeTime(0.3f), 0.3f);
}

TEST(PoolSpin, KnobStaysOnItsCircleAndSideSpinRunsAcrossTheShot) {
  const engine::Vector2 k = Pool_SpinHandle::ClampKnob({10, 0});
  EXPECT_NEAR(k.magnitude(), 2.6f, 1e-5f);
  // The length of (1, 1) is about 1.41, inside the circle of 2.6, so the knob stays where it was
  // put.
  EXPECT_NEAR(Pool_SpinHandle::ClampKnob({1, 1}).x, 1, 1e-6f);
  // The largest offset is 2.6 / 2.5 / 5.
  const engine::Vector2 mark = k * (1.0f / 2.5f);
  // 2.6 / 2.5 is 1.04, and a fifth of that is 0.208.
  EXPECT_NEAR(Pool_CueController::SpinOffset(mark, {1, 0, 0}).magnitude(), 0.208f, 1e-5f);
  // Side spin lies across the shot in the table plane, whatever the aim.
  for (engine::Vector3 aim : {engine::Vector3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0.6f, -0.8f, 0}}) {
    const engine::Vector3 side = Pool_CueController::SpinOffset({1, 0}, aim);
    EXPECT_NEAR(engine::Vector3::Dot(side, aim), 0, 1e-6f);
    EXPECT_NEAR(side.magnitude(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(side.z, 0);
    // Left of the shot for a knob moved left.
    const engine::Vector3 left{-aim.y, aim.x, 0};
    EXPECT_GT(engine::Vector3::Dot(Pool_CueController::SpinOffset({-1, 0}, aim), left), 0);
  }
  // Top and back spin along the vertical.
  const engine::Vector3 top = Pool_CueController::SpinOffset({0, 1}, {0, 1, 0});
  // The table lies in x and y, and negative z is the upper side of the ball, so a knob moved up
  // gives a negative z.
  EXPECT_FLOAT_EQ(top.z, -0.2f);
}

// The angle is measured at the second point: a corner at (1, 0) gives 90, and three points in a
// straight line give 180.
TEST(PoolAim, AngleBetweenThreePoints) {
  EXPECT_NEAR(Pool_CueController::AngleBetweenThreePoints({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), 90, 1e-3f);
  EXPECT_NEAR(Pool_CueController::AngleBetweenThreePoints({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 180, 1e-3f);
}

}  // namespace
