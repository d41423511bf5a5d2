// Shot scoring: the score formula, the streak, undo of the score and the banner queue.
#include <gtest/gtest.h>

#include "src/levelgame/flow/ComboStrikeHandle.h"
#include "src/levelgame/flow/Kelvra_PlayingHandler.h"
#include "src/levelgame/flow/ScoreManager.h"
#include "turn_world.h"

namespace {

using levelflow_test::World;

class ScoreTest : public ::testing::Test {
 protected:
  World world;
  ScoreManager* score = world.Make<ScoreManager>("ScoreManager");
  ComboStrikeHandle* streak = world.Make<ComboStrikeHandle>("ComboStrikeHandle");
  Kelvra_PlayingHandler* driver = world.Make<Kelvra_PlayingHandler>("PlayingHandler");

  void SetUp() override {
    score->playerScoreMultipliers.BaseStreakMultiplier = 100;
    world.SetUndoTutorialComplete(true);
  }
  // One target-ball pot, as the pocket reports it.
  void Pot() {
    streak->UpdateSequenceBallPocketCount(1);
    ++potted;
    score->CalculateFinalScore(potted, 0);
  }
  void EndTurn() { Kelvra_PlayingHandler::OnTurnComplete.Invoke(); }
  int Streak() const { return score->playerFinalScoreDetails.TotalStreakScore; }
  int potted = 0;
};

TEST(ScoreFormula, EachCounterTimesItsPointsPlusTheStreak) {
  ScoreMultipliers points{1000, 260, 200, 150, 150, 100, 100};
  struct Case {
    ScoreProgression counters;
    int streak;
    int expected;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {{3, 0, 0, 0, 0, 0, 0}, 0, 3000},
      {{3, 4, 0, 0, 0, 0, 0}, 0, 3000 + 1040},
      {{2, 1, 1, 1, 1, 1, 0}, 300, 2000 + 260 + 200 + 150 + 150 + 100 + 300},
  };
  for (const auto& c : cases) {
    FinalScoreDetails d;
    d.TotalStreakScore = c.streak;
    EXPECT_EQ(ScoreManager::ComputeScore(c.counters, points, d), c.expected);
    EXPECT_EQ(d.TotalPocketScore, c.counters.PocketPoints * 1000);
    EXPECT_EQ(d.TotalRemainingMovesScore, c.counters.RemainingMoves * 260);
    EXPECT_EQ(d.TotalStreakScore, c.streak);  // only the streak rule changes it
  }
}

TEST_F(ScoreTest, StreakStepsAcrossShotsAndBreaksOnAShotWithoutAPot) {
  // Pots in consecutive shots add 0, 100, 200, 300; a shot without a pot breaks the streak.
  const int expectedTotal[] = {0, 100, 300, 600};
  for (int shot = 0; shot < 4; ++shot) {
    Pot();
    EndTurn();
    EXPECT_EQ(Streak(), expectedTotal[shot]) << "shot " << shot;
  }
  EndTurn();  // no pot
  EXPECT_EQ(score->playerProgression.Strikes, 0);
  EXPECT_TRUE(world.HasLog("strike status : break strike"));
  Pot();
  EndTurn();
  EXPECT_EQ(Streak(), 600);  // the first pot of a new streak adds nothing
  EXPECT_EQ(score->playerProgression.Strikes, 1);
}

TEST_F(ScoreTest, TwoPotsInOneShotFromNoStreak) {
  Pot();
  EXPECT_TRUE(world.HasLog("Strike status: Invalid streak count."));
  EXPECT_EQ(Streak(), 0);
  Pot();
  EXPECT_EQ(Streak(), 100);
  // The pot's own recomputation already holds the streak step.
  EXPECT_EQ(score->PlayerScore, 2 * score->playerScoreMultipliers.PocketPointsMultiplier + 100);
}

TEST_F(ScoreTest, CueBallPotBreaksTheStreakInTheMiddleOfAShot) {
  Pot();
  EndTurn();
  Pot();
  EXPECT_EQ(score->playerProgression.Strikes, 2);
  streak->ResetSequence();  // the cue ball went in
  Pot();                    // a later pot of the same shot
  EXPECT_EQ(score->playerProgression.Strikes, 1);
  EXPECT_EQ(Streak(), 100);
}

TEST_F(ScoreTest, ShotKindsCountAndEnterAtTheNextRecomputation) {
  Pot();
  const int before = score->PlayerScore;
  score->HandleComboShot();
  score->HandleCushionShot();
  EXPECT_EQ(score->PlayerScore, before);  // counted, not yet scored
  EXPECT_TRUE(world.HasLog("Shot Detected: Combo Shot | Updated Points: 1"));
  score->HandleMultiShot();
  EXPECT_TRUE(score->isMultiShot);
  score->CalculateFinalScore(1, 0);
  const auto& m = score->playerScoreMultipliers;
  EXPECT_EQ(score->PlayerScore,
            before + m.ComboShotPointsMultiplier + m.CushionShotMultiplier + m.MultiShotMultiplier);
  EndTurn();
  EXPECT_FALSE(score->isMultiShot);
  EXPECT_EQ(score->pottedBalls, 0);
}

TEST_F(ScoreTest, UndoRestoresTheScoreSavedBeforeTheShot) {
  Pot();
  EndTurn();
  const ScoreProgression counters = score->playerProgression;
  const FinalScoreDetails totals = score->playerFinalScoreDetails;
  const int before = score->PlayerScore;
  score->SavePlayerScore();
  Pot();
  score->HandleLongShot();
  EXPECT_NE(score->playerProgression, counters);
  score->LoadPlayerScore();
  EXPECT_EQ(score->playerProgression, counters);
  EXPECT_EQ(score->playerFinalScoreDetails, totals);
  EXPECT_EQ(score->PlayerScore, before);
  EXPECT_TRUE(score->lastProgression.empty());

  score->LoadPlayerScore();  // nothing saved: the score stays
  EXPECT_TRUE(world.HasLog("No saved player score to load."));
  EXPECT_EQ(score->PlayerScore, before);
}

TEST_F(ScoreTest, FiveBannersAtOnceAndTheSixthWaitsForAFreeSlot) {
  for (int i = 0; i < 6; ++i) score->TriggerAnimation(i % 4, score->ShotAnimation);
  world.host().RunFrames(75);  // 1.25 s: every stagger (up to 1.2 s) has passed, no banner has ended
  EXPECT_EQ(score->ActiveBanners(), 5);
  EXPECT_EQ(score->animationQueue.size(), 1u);
  EXPECT_TRUE(score->PositionIndex.empty());
  ASSERT_TRUE(world.host().RunUntil([&] { return score->animationQueue.empty(); }, 600));
  EXPECT_EQ(score->ActiveBanners(), 5);  // the sixth took the first banner's slot
  ASSERT_TRUE(world.host().RunUntil([&] { return score->ActiveBanners() == 0; }, 600));
  EXPECT_EQ(score->PositionIndex, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
