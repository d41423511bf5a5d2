#pragma once
// The match record of the pool mode: one object for the whole run of the application. The
// scene's objects it names are weak handles, bound again at every match start.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Core.h"

class Pool_PositionHandle;

class Pool_GameManager {
 public:
  static Pool_GameManager& Instance();

  // Every field of the match back to its value at creation (the objects are unbound).
  void resetAllData();

  bool offlineMode = false;
  float playerTime = 300;
  bool showTargetLines = true;
  bool callPocketBlack = false, callPocketAll = false;
  bool stopTimer = false;
  bool ownSolids = false;
  bool playersHaveTypes = false;
  bool firstBallTouched = false;
  bool wasFault = false;
  bool validPot = false;
  int validPotsCount = 0;
  std::string faultMessage;
  engine::Ref<engine::GameObject> whiteBall;
  bool hasCueInHand = false;
  bool ballsStriked = false;
  std::vector<std::string> ballTouchBeforeStrike;
  engine::Ref<engine::GameObject> ballHand;
  bool iWon = false, iLost = false;
  bool calledPocket = false;
  int calledPocketID = 0;
  int solidPoted = 0, stripedPoted = 0;
  bool isWhiteBallPoted = false;
  bool noTypesPotedStriped = false, noTypesPotedSolid = false;
  int ballTouchedBand = 0;
  std::array<engine::Ref<engine::GameObject>, 16> balls{};
  std::string nameOpponent = "COMPUTER";
  int offlinePlayerTurn = 1;  // 1 the person, 2 the computer
  bool offlinePlayer1OwnSolid = true;
  bool roomOwner = false;
  float messageTime = 0;
  int tableNumber = 0;
  int cueIndex = 0, cuePower = 0, cueAim = 0, cueTime = 0, opponentCueIndex = 0, opponentCueTime = 0;
  bool opponentActive = true;
  long long payoutCoins = 15000000;
  bool Player_AI = false;
  std::string opponentName_AI;
  engine::Vector3 rayOrigin_AI{}, rayDirection_AI{};
  bool Ball8ForSolid = false, Ball8ForStriped = false;
  bool firstBallPot = false;
  bool whitePoted = false;
  float linesLength = 5;
  int avatarMoveSpeed = 15;

  // The shooter's group is cleared: the eight ball is its target.
  bool ShooterGroupCleared() const;
  // Ball n (1..15) belongs to the shooter's group once the groups are assigned.
  bool IsShooterBall(int n) const;
  bool IsPersonTurn() const { return offlinePlayerTurn == 1; }
};
