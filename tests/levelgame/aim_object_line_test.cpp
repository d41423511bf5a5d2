// How far the aimed ball's predicted line reaches: short gaps to the next ball, long runs, and
// balls beside a pocket.
#include <string>
#include <vector>

#include "cue_world.h"
#include "engine/render/LineRenderer.h"

namespace cue_test {
namespace {

class ObjectLine : public CueWorld {};

struct LineCase {
  const char* name;
  Vector2 aimed;  // the cue ball sits 2 below it and aims straight up
  float nextGap;  // centre distance to a ball straight ahead; 0: none
  bool shown;
  float lineEnd;  // y of both lines' end above the aimed ball (when shown and > 0)
};

TEST_F(ObjectLine, LengthFollowsTheGapAheadAndThePocketNearby) {
  const float r = SD::kBallRadius;
  const std::vector<LineCase> cases = {
      // Free distance 0.7 - 2r = 0.28: the line reaches 0.15 past it.
      {"next ball close", {0, 0}, 0.7f, true, 0.7f - 2 * r + 0.15f},
      // Free distance 0.03 (not above 0.05): the line ends where the ray meets the next ball.
      {"next ball almost touching", {0, 0}, 2 * r + 0.03f, true, 0.03f + r},
      // Ray distance 0.9 (between 0.75 and 1): the line runs to the next ball's surface.
      {"next ball at 0.9", {0, 0}, 0.9f + r, true, 0.9f},
      // Long run to the cushion away from pockets: shown, the flow line one unit long.
      {"open run", {-1.4f, 0}, 0, true, 1.0f},
      // Within 0.65 of the middle pocket, with a long run ahead: no object-ball line.
      {"beside a pocket", {1.7f, 0}, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddCueBall({c.aimed.x, c.aimed.y - 2});
    Kelvra_PositionHandle* aimed = AddBall(c.aimed);
    if (c.nextGap > 0) AddBall({c.aimed.x, c.aimed.y + c.nextGap});
    Ready(aimed->transform().position());
    host->RunFrames(3);
    ASSERT_EQ(cue->ReflactionBall.get(), aimed);
    EXPECT_EQ(cue->_line03->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(cue->_DirectionFlow->gameObject().activeSelf(), c.shown);
    if (!c.shown) continue;
    Vector3 start = cue->_DirectionFlow->GetPosition(0), end = cue->_DirectionFlow->GetPosition(1);
    EXPECT_NEAR(start.x, c.aimed.x, 0.01f);
    EXPECT_NEAR(end.x, c.aimed.x, 0.01f);
    EXPECT_NEAR(end.y - c.aimed.y, c.lineEnd, 0.01f);
  }
}

}  // namespace
}  // namespace cue_test
