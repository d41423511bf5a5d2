// The eight-ball rules fed with the events of a shot: the break, open table and groups, the
// first-contact matrix with its texts, pots of the eight, scratches and ball in hand, time-outs
// and the message suppression, and the reset of the whole record.
#include "src/poolgame/Pool_Rules.h"

#include <gtest/gtest.h>

#include "src/poolgame/Pool_GameManager.h"

namespace {

using R = Pool_Rules;

struct Rules : ::testing::Test {
  Pool_GameManager gm;
  std::vector<std::string> messages;
  void SetUp() override { gm.resetAllData(); }
  // Groups assigned after the break, `shooter` to play.
  void Groups(bool personSolids, int shooter) {
    gm.ballsStriked = true;
    gm.playersHaveTypes = true;
    gm.offlinePlayer1OwnSolid = personSolids;
    gm.offlinePlayerTurn = shooter;
    gm.ownSolids = shooter == 1 ? personSolids : !personSolids;
    gm.firstBallPot = true;
  }
  R::TurnChange End() { return R::EndTurn(gm, messages); }
};

TEST(PoolBallNumber, ParsesOnlyBallsOneToFifteen) {
  EXPECT_EQ(R::BallNumber("Ball1"), 1);
  EXPECT_EQ(R::BallNumber("Ball15"), 15);
  for (const char* bad : {"Ball0", "Ball16", "Ball", "WhiteBall", "Ball1x", "Pot1", "Ball-3"})
    EXPECT_FALSE(R::BallNumber(bad)) << bad;
}

TEST_F(Rules, BreakTable) {
  struct Case {
    const char* name;
    std::vector<int> pots;
    int cushionBalls;
    bool touched;
    bool passed;
    std::string message;
    R::Respot respot;
  };
  const Case cases[] = {
      {"a pot keeps the turn", {3}, 0, true, false, "", R::Respot::None},
      {"four balls to cushions pass without a message", {}, 4, true, true, "", R::Respot::None},
      {"three balls to cushions is illegal", {}, 3, true, true, "You made an illegal break", R::Respot::Head},
      {"no contact is illegal", {}, 0, false, true, "You made an illegal break", R::Respot::Head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.resetAllData();
    if (c.touched) R::FirstContact(gm, 1);
    for (int i = 0; i < c.cushionBalls; ++i) {
      R::Cushion(gm, "Ball" + std::to_string(i + 2));
      R::Cushion(gm, "Ball" + std::to_string(i + 2));  // each ball counts once
    }
    for (int n : c.pots) R::ObjectBallPoted(gm, n);
    R::TurnChange t = End();
    EXPECT_EQ(t.passed, c.passed);
    EXPECT_EQ(t.foulMessage, c.message);
    EXPECT_EQ(t.judgement.respot, c.respot);
    EXPECT_TRUE(gm.ballsStriked);
    EXPECT_EQ(gm.offlinePlayerTurn, c.passed ? 2 : 1);
  }
}

TEST_F(Rules, TheFirstLegalPotChoosesTheGroups) {
  R::FirstContact(gm, 1);
  R::ObjectBallPoted(gm, 12);  // a stripe first
  R::ObjectBallPoted(gm, 3);
  R::TurnChange t = End();
  EXPECT_TRUE(t.judgement.groupsAssigned);
  EXPECT_FALSE(t.passed);
  EXPECT_FALSE(gm.offlinePlayer1OwnSolid);
  EXPECT_FALSE(gm.ownSolids);
  // The computer choosing solids gives the person stripes.
  gm.resetAllData();
  gm.ballsStriked = true;
  gm.offlinePlayerTurn = 2;
  R::FirstContact(gm, 5);
  R::ObjectBallPoted(gm, 5);
  EXPECT_TRUE(End().judgement.groupsAssigned);
  EXPECT_FALSE(gm.offlinePlayer1OwnSolid);
  EXPECT_TRUE(gm.ownSolids);
}

TEST_F(Rules, OnAnOpenTableNoFirstContactIsAFoul) {
  for (int n = 1; n <= 15; ++n) {
    gm.resetAllData();
    gm.ballsStriked = true;
    R::FirstContact(gm, n);
    EXPECT_FALSE(gm.wasFault) << n;
  }
}

TEST_F(Rules, FirstContactMatrixWithItsTexts) {
  struct Case {
    bool personSolids;
    int shooter;
    int ball;
    const char* message;  // empty: fair
  };
  const Case cases[] = {
      {true, 1, 3, ""},
      {true, 1, 8, "You failed to hit solid ball8"},
      {true, 1, 12, "You failed to hit solid ball12"},
      {true, 2, 12, ""},
      {true, 2, 8, "COMPUTER failed to hit striped ball8"},
      {true, 2, 4, "COMPUTER failed to hit striped ball4"},
      {false, 1, 9, ""},
      {false, 1, 2, "You failed to hit striped ball2"},
      {false, 1, 8, "You failed to hit striped ball8"},
      {false, 2, 7, ""},
      {false, 2, 8, "COMPUTER failed to hit solid ball8"},
      {false, 2, 15, "COMPUTER failed to hit solid ball15"},
  };
  for (const Case& c : cases) {
    gm.resetAllData();
    Groups(c.personSolids, c.shooter);
    R::FirstContact(gm, c.ball);
    R::FirstContact(gm, c.ball == 3 ? 12 : 3);  // only the first contact counts
    EXPECT_EQ(gm.faultMessage, c.message) << c.personSolids << " " << c.shooter << " " << c.ball;
    EXPECT_EQ(gm.wasFault, std::string(c.message).size() > 0);
  }
  // A cleared group must hit the eight first.
  for (int shooter : {1, 2}) {
    gm.resetAllData();
    Groups(true, shooter);
    (shooter == 1 ? gm.solidPoted : gm.stripedPoted) = 7;
    R::FirstContact(gm, 5);
    EXPECT_EQ(gm.faultMessage, shooter == 1 ? "You failed to hit 8 ball5" : "COMPUTER failed to hit 8 ball5");
    gm.firstBallTouched = false;
    gm.faultMessage.clear();
    R::FirstContact(gm, 8);
    EXPECT_EQ(gm.faultMessage, "");
  }
}

TEST_F(Rules, EightBallOutcomes) {
  struct Case {
    const char* name;
    int shooter;
    bool cleared;
    bool scratch;
    bool wrongFirst;
    bool won, lost;
  };
  const Case cases[] = {
      {"person pots it early", 1, false, false, false, false, true},
      {"computer pots it early", 2, false, false, false, true, false},
      {"person after clearing", 1, true, false, false, true, false},
      {"computer after clearing", 2, true, false, false, false, true},
      {"person after clearing with a scratch", 1, true, true, false, true, false},
      {"person after clearing with a wrong first contact", 1, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.resetAllData();
    Groups(true, c.shooter);
    if (c.cleared) (c.shooter == 1 ? gm.solidPoted : gm.stripedPoted) = 7;
    R::FirstContact(gm, c.wrongFirst ? 12 : 8);
    if (c.scratch) R::WhiteBallPoted(gm);
    R::ObjectBallPoted(gm, 8);
    EXPECT_EQ(gm.iWon, c.won);
    EXPECT_EQ(gm.iLost, c.lost);
    R::TurnChange t = End();
    EXPECT_TRUE(t.judgement.decided);
    EXPECT_EQ(t.judgement.respot, R::Respot::None);
  }
  // On the break.
  gm.resetAllData();
  R::FirstContact(gm, 1);
  R::ObjectBallPoted(gm, 8);
  EXPECT_TRUE(gm.iLost);
}

TEST_F(Rules, TheShooterDecidesTheWinningEightNotTheTurnDisplay) {
  // The computer clears its stripes and pots the eight: the computer wins whatever the display shows.
  Groups(true, 2);
  gm.stripedPoted = 7;
  R::FirstContact(gm, 8);
  R::ObjectBallPoted(gm, 8);
  EXPECT_TRUE(gm.iLost);
  EXPECT_FALSE(gm.iWon);
}

TEST_F(Rules, CueBallAndObjectBallInOneStepBothOrders) {
  // Cue ball first: the foul keeps the object ball from choosing the groups.
  gm.ballsStriked = true;
  R::FirstContact(gm, 2);
  R::WhiteBallPoted(gm);
  R::ObjectBallPoted(gm, 2);
  EXPECT_FALSE(gm.noTypesPotedSolid);
  R::TurnChange t = End();
  EXPECT_FALSE(gm.playersHaveTypes);
  EXPECT_TRUE(t.passed);
  EXPECT_EQ(t.foulMessage, "You potted cue ball");
  EXPECT_EQ(t.judgement.respot, R::Respot::Centre);
  // Object ball first: it sets its group's flag, and the foul then keeps the table open.
  gm.resetAllData();
  gm.ballsStriked = true;
  R::FirstContact(gm, 2);
  R::ObjectBallPoted(gm, 2);
  EXPECT_TRUE(gm.noTypesPotedSolid);
  R::WhiteBallPoted(gm);
  EXPECT_FALSE(End().judgement.groupsAssigned);
  EXPECT_FALSE(gm.playersHaveTypes);
  // The cue ball counts once per shot.
  gm.resetAllData();
  EXPECT_TRUE(R::WhiteBallPoted(gm));
  EXPECT_FALSE(R::WhiteBallPoted(gm));
}

TEST_F(Rules, BallInHandAfterEachSidesScratch) {
  // The person's scratch: the computer gets no ball in hand, the cue ball is re-spotted.
  Groups(true, 1);
  R::FirstContact(gm, 2);
  R::WhiteBallPoted(gm);
  R::TurnChange t = End();
  EXPECT_FALSE(t.personInHand);
  EXPECT_FALSE(gm.hasCueInHand);
  EXPECT_EQ(t.judgement.respot, R::Respot::Centre);
  EXPECT_EQ(gm.offlinePlayerTurn, 2);
  gm.isWhiteBallPoted = false;  // the re-spot
  // The computer's scratch: the person takes the cue ball in hand.
  R::FirstContact(gm, 12);
  R::WhiteBallPoted(gm);
  EXPECT_EQ(gm.faultMessage, "COMPUTER potted cue ball");
  t = End();
  EXPECT_TRUE(t.personInHand);
  EXPECT_TRUE(gm.hasCueInHand);
  EXPECT_FALSE(gm.whitePoted);
  EXPECT_EQ(gm.offlinePlayerTurn, 1);
}

TEST_F(Rules, OpponentsBallsPassTheTurnWithoutAMessage) {
  Groups(true, 1);
  R::FirstContact(gm, 3);
  R::ObjectBallPoted(gm, 11);
  R::TurnChange t = End();
  EXPECT_TRUE(t.passed);
  EXPECT_EQ(t.foulMessage, "");
  EXPECT_EQ(gm.stripedPoted, 1);
  // A ball of its own keeps the turn.
  R::FirstContact(gm, 12);
  R::ObjectBallPoted(gm, 12);
  EXPECT_FALSE(End().passed);
  EXPECT_EQ(gm.offlinePlayerTurn, 2);
}

TEST_F(Rules, TimeOutsAndTheNoContactMessageSuppression) {
  Groups(true, 1);
  // A time-out without contact is a no-contact foul whose message is still given...
  gm.wasFault = true;
  R::TurnChange t = End();
  EXPECT_EQ(t.foulMessage, "Cue ball didn't strike another ball");
  // ...until the person has once run out of time: then never again, for both sides.
  messages.push_back("You ran out of time");
  for (int side : {2, 1}) {
    gm.wasFault = true;
    t = End();
    EXPECT_TRUE(t.passed);
    EXPECT_EQ(t.foulMessage, "") << side;
  }
  // A time-out on the break is an illegal break.
  gm.resetAllData();
  gm.wasFault = true;
  t = End();
  EXPECT_EQ(t.foulMessage, "You made an illegal break");
}

TEST_F(Rules, EightAsAimTargetIsWrongUntilBothGroupsHaveAPot) {
  EXPECT_TRUE(R::IsWrongTarget(gm, 8));
  gm.solidPoted = 1;
  EXPECT_TRUE(R::IsWrongTarget(gm, 8));
  gm.stripedPoted = 1;
  EXPECT_FALSE(R::IsWrongTarget(gm, 8));
  EXPECT_FALSE(R::IsWrongTarget(gm, 3));
  Groups(true, 1);
  EXPECT_TRUE(R::IsWrongTarget(gm, 12));
  EXPECT_TRUE(R::IsWrongTarget(gm, 8));
  gm.solidPoted = 7;
  EXPECT_FALSE(R::IsWrongTarget(gm, 8));
}

TEST_F(Rules, SeventhBallOfAGroupArmsTheEight) {
  Groups(true, 1);
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(R::ObjectBallPoted(gm, n).group8Solid);
  EXPECT_TRUE(R::ObjectBallPoted(gm, 7).group8Solid);
  EXPECT_TRUE(gm.Ball8ForSolid);
  EXPECT_TRUE(gm.ShooterGroupCleared());
}

TEST_F(Rules, ResetClearsTheWholeRecord) {
  gm.isWhiteBallPoted = true;
  gm.whitePoted = true;
  gm.offlinePlayerTurn = 2;
  gm.playersHaveTypes = true;
  gm.solidPoted = 4;
  gm.iWon = gm.iLost = true;
  gm.firstBallPot = true;
  gm.Ball8ForStriped = true;
  gm.ballTouchBeforeStrike = {"Ball3"};
  gm.resetAllData();
  const Pool_GameManager fresh;
  EXPECT_FALSE(gm.isWhiteBallPoted);
  EXPECT_FALSE(gm.whitePoted);
  EXPECT_EQ(gm.offlinePlayerTurn, 1);
  EXPECT_FALSE(gm.playersHaveTypes);
  EXPECT_EQ(gm.solidPoted, 0);
  EXPECT_FALSE(gm.iWon || gm.iLost || gm.firstBallPot || gm.Ball8ForStriped);
  EXPECT_TRUE(gm.ballTouchBeforeStrike.empty());
  EXPECT_EQ(gm.playerTime, fresh.playerTime);
  EXPECT_TRUE(gm.offlinePlayer1OwnSolid);
}

}  // namespace
