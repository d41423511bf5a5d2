/*
 * Applies the events of a shot to the match record and judges the shot once it is over. Contacts,
 * cushion touches and pots set flags and counters in Pool_GameManager during the shot; EndTurn
 * then has CheckShot read them, passes the turn if wasFault is set, and clears the flags for the
 * next shot. No state is kept here, so the order of the calls matters: events first, EndTurn last.
 */
#include "src/poolgame/Pool_Rules.h"

#include <algorithm>
#include <charconv>

#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_StaticData.h"

using SD = Pool_StaticData;

std::optional<int> Pool_Rules::BallNumber(std::string_view tag) {
  if (tag.size() < 5 || tag.substr(0, 4) != "Ball") return std::nullopt;
  std::string_view digits = tag.substr(4);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The end test refuses trailing characters, as in "Ball7x", and the range test refuses numbers
  // that parse but name no object ball, such as "Ball0" or "Ball16".
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 15) return std::nullopt;
  return n;
}

std::string Pool_Rules::Named(const Pool_GameManager& gm, std::string_view youText) {
  std::string text(youText);
  if (gm.IsPersonTurn()) return text;
  // "You ..." becomes "<computer> ...".
  return gm.nameOpponent + text.substr(3);
}

void Pool_Rules::FirstContact(Pool_GameManager& gm, int n) {
  if (gm.firstBallTouched) return;
  // This is set on an open table too, because CheckShot treats a shot without a first contact as a
  // foul.
  gm.firstBallTouched = true;
  if (!gm.playersHaveTypes) return;
  const std::string number = std::to_string(n);
  std::string message;
  if (gm.ShooterGroupCleared()) {
    if (n != 8) message = Named(gm, SD::failedToHit8Ball) + number;
  } else {
    const bool person = gm.IsPersonTurn();
    const bool personSolids = gm.offlinePlayer1OwnSolid;
    // The shooter must hit its own group first.
    const bool shooterSolids = person ? personSolids : !personSolids;
    // The eight is a wrong first ball for both groups here, hence n >= 8 for solids and n <= 8 for
    // stripes.
    if (shooterSolids && n >= 8) message = Named(gm, SD::failedToHitSolid) + number;
    if (!shooterSolids && n <= 8) message = Named(gm, SD::failedToHitStriped) + number;
  }
  if (!message.empty()) {
    gm.wasFault = true;
    gm.faultMessage = message;
  }
}

void Pool_Rules::Cushion(Pool_GameManager& gm, const std::string& tag) {
  auto& list = gm.ballTouchBeforeStrike;
  // Each tag is listed once, so the list's size is the number of different balls that CheckShot
  // compares with 3.
  if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(tag);
}

bool Pool_Rules::WhiteBallPoted(Pool_GameManager& gm) {
  if (gm.isWhiteBallPoted) return false;
  gm.wasFault = true;
  gm.isWhiteBallPoted = true;
  // While the table is open, clearing this lets a later pot choose the groups.
  if (!gm.playersHaveTypes) gm.firstBallPot = false;
  gm.faultMessage = Named(gm, SD::potedCueBall);
  // Remembers the computer's scratch until EndTurn gives the person the cue ball in hand.
  if (!gm.IsPersonTurn()) gm.whitePoted = true;
  return true;
}

namespace {
void ShooterLoses(Pool_GameManager& gm) {
  if (gm.IsPersonTurn())
    gm.iLost = true;
  else
    gm.iWon = true;
}
void ShooterWins(Pool_GameManager& gm) {
  if (gm.IsPersonTurn())
    gm.iWon = true;
  else
    gm.iLost = true;
}
}  // namespace

Pool_Rules::PotResult Pool_Rules::ObjectBallPoted(Pool_GameManager& gm, int n) {
  PotResult result;
  // The first ball down in a shot on an open table may choose the groups.
  if (!gm.firstBallPot && !gm.wasFault) {
    if (n == 8) {
      ShooterLoses(gm);
    } else {
      // Once set, a second ball in the same shot cannot choose a group as well.
      gm.firstBallPot = true;
      if (n <= 7) gm.noTypesPotedSolid = true;
      if (n >= 9) gm.noTypesPotedStriped = true;
    }
  }
  if (gm.playersHaveTypes && gm.ShooterGroupCleared()) {
    // The shooter decides it, not the interface's turn display.
    if (n == 8) ShooterWins(gm);
  } else if (gm.playersHaveTypes) {
    if (n == 8)
      ShooterLoses(gm);
    else if (gm.IsShooterBall(n)) {
      gm.validPot = true;
      ++gm.validPotsCount;
    }
  } else {
    if (n == 8)
      ShooterLoses(gm);
    else {
      gm.validPot = true;
      ++gm.validPotsCount;
    }
  }
  // The count rises only for numbers in the group's range, whoever potted the ball. With six
  // solids down, the next one makes 7 and reports the cleared group once.
  if (n >= 1 && n <= 7 && ++gm.solidPoted == 7 && !gm.Ball8ForSolid) {
    gm.Ball8ForSolid = true;
    result.group8Solid = true;
  }
  if (n >= 9 && n <= 15 && ++gm.stripedPoted == 7 && !gm.Ball8ForStriped) {
    gm.Ball8ForStriped = true;
    result.group8Striped = true;
  }
  return result;
}

bool Pool_Rules::IsWrongTarget(const Pool_GameManager& gm, int n) {
  if (gm.playersHaveTypes) return !gm.IsShooterBall(n);
  // On an open table the eight is a wrong target until at least one solid and one stripe are down.
  return n == 8 && (gm.stripedPoted == 0 || gm.solidPoted == 0);
}

Pool_Rules::Judgement Pool_Rules::CheckShot(Pool_GameManager& gm, const std::vector<std::string>& messages) {
  Judgement j;
  // Groups: the first ball potted in a clean shot on an open table.
  if (!gm.wasFault && !gm.playersHaveTypes && (gm.noTypesPotedSolid || gm.noTypesPotedStriped)) {
    gm.playersHaveTypes = true;
    gm.ownSolids = gm.noTypesPotedSolid;
    // ownSolids belongs to the shooter, this field to the person: if the computer pots a solid
    // first, ownSolids is true and this becomes false.
    gm.offlinePlayer1OwnSolid = gm.IsPersonTurn() ? gm.ownSolids : !gm.ownSolids;
    gm.noTypesPotedSolid = gm.noTypesPotedStriped = false;
    j.groupsAssigned = true;
  }
  if (gm.iWon || gm.iLost) {
    j.decided = true;
    j.impactSound = gm.iLost || gm.wasFault;
    return j;
  }
  // A break counts after a valid pot or when at least four different balls touched a cushion.
  // ballsStriked then stays set, so later shots skip this test.
  const bool breakOver = gm.ballsStriked || gm.validPot || gm.ballTouchBeforeStrike.size() > 3;
  if (breakOver) {
    gm.ballsStriked = true;
    if (!gm.firstBallTouched) {
      gm.wasFault = true;
      const std::string timeOut = std::string("You ") + SD::runOutOfTime;
      if (gm.faultMessage.empty() && std::find(messages.begin(), messages.end(), timeOut) == messages.end())
        gm.faultMessage = SD::faultCueBallDidntStrike;
    }
    // A plain miss also sets wasFault, which is how EndTurn passes the turn; faultMessage may stay
    // empty, and then there is no foul to show.
    if (!gm.validPot) gm.wasFault = true;
    if (gm.wasFault && gm.isWhiteBallPoted) j.respot = Respot::Centre;
  } else {
    gm.wasFault = true;
    gm.faultMessage = SD::invalidStrike;
    gm.ballsStriked = true;
    // The repeated break must collect its cushion touches from zero.
    gm.ballTouchBeforeStrike.clear();
    j.respot = Respot::Head;
  }
  return j;
}

Pool_Rules::TurnChange Pool_Rules::EndTurn(Pool_GameManager& gm, const std::vector<std::string>& messages) {
  TurnChange t;
  t.judgement = CheckShot(gm, messages);
  const bool decided = gm.iWon || gm.iLost;
  if (gm.wasFault) {
    t.foulMessage = gm.faultMessage;
    t.passed = true;
    if (gm.IsPersonTurn()) {
      gm.offlinePlayerTurn = 2;
      // The computer owns the group that the person does not, so ownSolids is turned over with the
      // turn.
      gm.ownSolids = !gm.offlinePlayer1OwnSolid;
    } else {
      gm.offlinePlayerTurn = 1;
      gm.ownSolids = gm.offlinePlayer1OwnSolid;
    }
    if (!decided && gm.IsPersonTurn() && gm.whitePoted) {
      gm.whitePoted = false;
      gm.hasCueInHand = true;
      t.personInHand = true;
    }
  }
  // The flags are cleared last because the judgement and the foul text above are taken from them.
  gm.noTypesPotedSolid = gm.noTypesPotedStriped = false;
  gm.firstBallTouched = false;
  gm.ballTouchedBand = 0;
  gm.wasFault = false;
  gm.faultMessage.clear();
  gm.validPot = false;
  return t;
}
