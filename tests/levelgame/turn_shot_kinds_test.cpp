// The four shot kinds from real shots on the classic table: the balls of the level game classify
// each pot (combo, multi, cushion, long) and the score counts them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src/levelgame/flow/Kelvra_StaticData.h"
#include "src/levelgame/flow/LevelAutoPlayer.h"
#include "src/levelgame/flow/LevelScene.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "turn_world.h"

namespace {

using engine::Vector3;

struct Layout {
  const char* name;
  Vector3 cue;
  std::vector<Vector3> balls;
  Vector3 target;  // where the cue ball is sent
  float force;
  int potted, combo, multi, cushion, longShots;
};

// The stick's force at `pull` of its length.
float Pull(float pull) { return pull * std::trunc(Kelvra_StaticData::StickCuePower); }

// The cue ball 0.9 behind `ball`, sent through it at `degrees` with `pull` of the stick.
Layout Straight(const char* name, Vector3 ball, float degrees, float pull, int potted, int cushion, int longShots) {
  const float a = degrees * 3.14159265f / 180;
  const Vector3 dir{std::cos(a), std::sin(a), 0};
  return {name, ball - dir * 0.9f, {ball}, ball, Pull(pull), potted, 0, 0, cushion, longShots};
}

TEST(ShotKinds, RealShotsOnTheTable) {
  const Layout layouts[] = {
      // The cue ball drives the first ball into the second, which drops in the middle-right pocket.
      {"combo", {-1.5f, 0, 0}, {{0, 0, 0}, {1.2f, 0, 0}}, {0, 0, 0}, Pull(0.6f), 1, 1, 0, 0, 0},
      // The same with the second ball at the pocket's lip: both go in, the second after the first.
      {"combo and multi", {-0.5f, 0, 0}, {{1.0f, 0, 0}, {1.9f, 0, 0}}, {1.0f, 0, 0}, Pull(0.7f), 2, 1, 1, 0, 0},
      // Off the right cushion, 3 or more from the pocket it ends in.
      Straight("cushion", {1.2f, -1.0f, 0}, 85.5f, 0.95f, 1, 1, 0),
      // Straight up the table from 6 or more away, touching no cushion.
      Straight("long", {0.5f, -2.5f, 0}, 110, 1.0f, 1, 0, 1),
  };
  for (const Layout& l : layouts) {
    levelflow_test::World world;
    world.PlayerAtLevel(1, {levelflow_test::World::Layout(l.cue, l.balls)});
    LevelAutoPlayer player([&] { world.host().RunFrames(1); });
    ASSERT_TRUE(player.Load(LevelScene::kSceneName, 2400)) << l.name;
    const auto state = player.Play({l.target, l.force}, 2400);
    auto* score = ScoreManager::Instance();
    ASSERT_NE(score, nullptr);
    const ScoreProgression& c = score->playerProgression;
    EXPECT_EQ(state.potted, l.potted) << l.name;
    EXPECT_FALSE(state.cuePotted) << l.name;
    EXPECT_EQ(c.ComboShotPoints, l.combo) << l.name;
    EXPECT_EQ(c.MultiShotPoints, l.multi) << l.name;
    EXPECT_EQ(c.CushionShotPoints, l.cushion) << l.name;
    EXPECT_EQ(c.LongShotPoints, l.longShots) << l.name;
    // Counted at the pot, in the score from the next recomputation on.
    score->CalculateFinalScore(c.PocketPoints, c.RemainingMoves);
    const auto& m = score->playerScoreMultipliers;
    const auto& d = score->playerFinalScoreDetails;
    EXPECT_EQ(d.TotalComboShotScore, l.combo * m.ComboShotPointsMultiplier) << l.name;
    EXPECT_EQ(d.TotalCushionShotScore, l.cushion * m.CushionShotMultiplier) << l.name;
    EXPECT_EQ(d.TotalLongShotScore, l.longShots * m.LongShotMultiplier) << l.name;
    if (l.combo + l.multi + l.cushion + l.longShots > 0) {
      EXPECT_TRUE(world.HasLog("Shot Detected: ")) << l.name;
    }
  }
}

}  // namespace
