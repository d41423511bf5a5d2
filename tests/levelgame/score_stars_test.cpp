// Stars: thresholds, the score bar's marks, StarCount following the score at once, and the
// multipliers' promise (half the spare moves left: two stars; a clean run: three).
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiObjects.h"
#include "src/levelgame/flow/ComboStrikeHandle.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/PlayingScore.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "src/playerdata/ServerDataExtension.h"
#include "turn_world.h"

namespace {

using levelflow_test::World;

TEST(StarCount, ThresholdsOfTheLevel) {
  // 3 balls, 5 moves: 1200 | 3250 | 3500. Three at equality, one and two only above.
  const float one = ServerDataExtension::OneStarScore(3);
  const int two = ServerDataExtension::TwoStarScore(3, 5), three = ServerDataExtension::ThreeStarScore(3, 5);
  ASSERT_EQ(one, 1200);
  ASSERT_EQ(two, 3250);
  ASSERT_EQ(three, 3500);
  struct Case {
    int score, stars;
  } cases[] = {{0, 0}, {1200, 0}, {1201, 1}, {3250, 1}, {3251, 2}, {3499, 2}, {3500, 3}, {9000, 3}};
  for (auto c : cases) EXPECT_EQ(PlayingScore::CountStars(c.score, one, two, three), c.stars) << c.score;
}

class StarsTest : public ::testing::Test {
 protected:
  World world;
  engine::Sprite star{"Star"}, nonStar{"NonStar"};
  PlayingScore* bar = nullptr;

  void SetUp() override {
    world.SetLevelShape(3, 5);
    bar = PlayingScore::Build(nullptr);
    bar->Star = &star;
    bar->NonStar = &nonStar;
  }
  int MarksShown() const {
    int n = 0;
    for (auto& m : bar->Stars) n += m->sprite == &star;
    return n;
  }
  bool Animated(int i) const { return bar->AnimateStars[i]->activeSelf(); }
};

TEST_F(StarsTest, MarksSitAtTheThresholdsAlongTheBar) {
  bar->PositionStars();
  engine::Slider& slider = *bar->ScoreProgressBar;
  EXPECT_EQ(slider.maxValue(), 4100);  // three + one / 2
  EXPECT_EQ(slider.value(), 0);
  const float width = static_cast<engine::RectTransform&>(slider.transform()).rect().width;
  ASSERT_GT(width, 0);
  const float expected[] = {1200.0f / 4100, 3250.0f / 4100, 3500.0f / 4100};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(bar->StarIdle[i]->anchoredPosition().x, expected[i] * width, 1e-3f);
}

TEST_F(StarsTest, ABarWithNoMaximumIsLeftAsItWas) {
  world.SetLevelShape(0, 0);
  bar->StarIdle[0]->SetAnchoredPosition({77, 5});
  bar->PositionStars();
  EXPECT_TRUE(world.HasLog("MaxScore must be greater than zero!"));
  EXPECT_EQ(bar->StarIdle[0]->anchoredPosition().x, 77);
}

TEST_F(StarsTest, StarCountFollowsTheScoreBeforeTheBarHasFilled) {
  world.SetTutorialComplete(true);
  bar->PositionStars();
  bar->SetProgressBar(3300);
  EXPECT_EQ(bar->StarCount, 2);  // at once, not when the tween ends
  EXPECT_TRUE(bar->IsStarAnimate);
  EXPECT_EQ(MarksShown(), 0);
  world.host().RunFrames(20);
  bar->SetProgressBar(3500);  // kills the running fill
  EXPECT_EQ(bar->StarCount, 3);
  ASSERT_TRUE(world.host().RunUntil([&] { return !bar->IsStarAnimate; }, 600));
  EXPECT_EQ(MarksShown(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Animated(i));
  EXPECT_EQ(bar->ScoreProgressBar->value(), 3500);
}

TEST_F(StarsTest, AFallingCountSwitchesOffTheStarsAtAndAboveIt) {
  world.SetTutorialComplete(true);
  bar->PositionStars();
  bar->SetProgressBar(3300);
  ASSERT_TRUE(world.host().RunUntil([&] { return !bar->IsStarAnimate && bar->ScoreProgressBar->value() == 3300; }, 600));
  ASSERT_TRUE(Animated(1));
  bar->SetProgressBar(1300);  // an undo took a pot back
  EXPECT_EQ(bar->StarCount, 1);
  ASSERT_TRUE(world.host().RunUntil([&] { return bar->ScoreProgressBar->value() == 1300; }, 600));
  world.host().RunFrames(2);
  EXPECT_TRUE(Animated(0));
  EXPECT_FALSE(Animated(1));
  EXPECT_EQ(bar->AnimateStars[1]->transform().localScale().x, 0);
  EXPECT_EQ(MarksShown(), 1);
}

TEST_F(StarsTest, BeforeTheMainTutorialNoStarAnimatesButTheCountFollows) {
  world.SetTutorialComplete(false);
  bar->PositionStars();
  bar->SetProgressBar(3600);
  EXPECT_EQ(bar->StarCount, 3);
  EXPECT_FALSE(bar->IsStarAnimate);
  ASSERT_TRUE(world.host().RunUntil([&] { return bar->ScoreProgressBar->value() == 3600; }, 600));
  world.host().RunFrames(30);
  EXPECT_EQ(MarksShown(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Animated(i));
  EXPECT_FALSE(bar->IsStarAnimate);
}

// The shipped multipliers against the thresholds, by playing the counters of a level.
class MultiplierTest : public ::testing::Test {
 protected:
  World world;
  ScoreManager* score = world.Make<ScoreManager>("ScoreManager");
  ComboStrikeHandle* streak = world.Make<ComboStrikeHandle>("ComboStrikeHandle");
  Kelvra_PlayingHandler* driver = world.Make<Kelvra_PlayingHandler>("PlayingHandler");

  // Plays shots ('p' pots one target ball, '-' misses) and converts the moves left at the win.
  int Play(int balls, int moves, const std::string& shots) {
    world.SetUndoTutorialComplete(true);
    score->playerProgression = {};
    score->playerFinalScoreDetails = {};
    streak->PocketCount = 0;
    int potted = 0;
    for (char s : shots) {
      if (s == 'p') {
        streak->UpdateSequenceBallPocketCount(1);
        score->CalculateFinalScore(++potted, 0);
      }
      Kelvra_PlayingHandler::OnTurnComplete.Invoke();
    }
    EXPECT_EQ(potted, balls);
    score->CalculateFinalScore(potted, moves - static_cast<int>(shots.size()));
    return PlayingScore::CountStars(score->PlayerScore, ServerDataExtension::OneStarScore(balls),
                                    ServerDataExtension::TwoStarScore(balls, moves),
                                    ServerDataExtension::ThreeStarScore(balls, moves));
  }
};

TEST_F(MultiplierTest, HalfTheSpareMovesLeftGivesTwoStars) {
  EXPECT_EQ(Play(3, 7, "p-p-p"), 2);   // 2 of 4 spare moves left, no streak
  EXPECT_EQ(Play(3, 7, "--ppp"), 2);   // the same with a run of three at the end
  EXPECT_EQ(Play(5, 11, "p-p-p-pp"), 2);
  EXPECT_EQ(Play(6, 8, "-pppppp"), 2);  // the streak of six after the miss stays under three
}

TEST_F(MultiplierTest, ACleanRunGivesThreeStars) {
  EXPECT_EQ(Play(3, 7, "ppp"), 3);
  EXPECT_EQ(Play(1, 1, "p"), 3);  // no spare move at all
  EXPECT_EQ(Play(6, 9, "pppppp"), 3);
}

}  // namespace

namespace {

// A level with an obstacle ball (counted in the thresholds, never potted) and three spare moves
// over every ball: a clean run of its target balls needs trick shots for more than one star.
TEST(ObstacleLevelStars, TrickShotsLiftACleanRun) {
  constexpr int targets = 3, balls = targets + 1, moves = balls + 3;
  struct Case {
    const char* name;
    int longShots, cushions, stars;
  } cases[] = {{"no trick", 0, 0, 1},
               {"one long shot", 1, 0, 2},
               {"one cushion", 0, 1, 2},
               {"long and cushion", 1, 1, 3},
               {"two long shots", 2, 0, 3}};
  for (const Case& c : cases) {
    ScoreProgression counters;
    counters.PocketPoints = targets;
    counters.RemainingMoves = moves - targets;
    counters.LongShotPoints = c.longShots;
    counters.CushionShotPoints = c.cushions;
    FinalScoreDetails details;
    details.TotalStreakScore = 15 + 30;  // three pots in a row
    const int score = ScoreManager::ComputeScore(counters, ScoreMultipliers{}, details);
    EXPECT_EQ(PlayingScore::CountStars(score, ServerDataExtension::OneStarScore(balls),
                                       ServerDataExtension::TwoStarScore(balls, moves),
                                       ServerDataExtension::ThreeStarScore(balls, moves)),
              c.stars)
        << c.name;
  }
}

}  // namespace
