#pragma once
// The end-of-match watcher, restart, leave and the return to the map.
#include <vector>

#include "engine/core/Core.h"

class Pool_GameHandler : public engine::Component {
 public:
  static Pool_GameHandler* Instance();

  std::vector<int> _potedball;  // ball number - 1 of each potted ball, in pot order
  bool _IsGameCompleted = false;
  bool _IsPlayerWon = false;
  bool _IsCreatedResult = false;
  bool _IsBallMoving = false;

  void Awake() override;
  void Update() override { CheckWin(); }
  void OnDestroy() override;

  void AddPotedBall(int index);
  void CheckWin();
  void RestartGame();
  void LeaveGame();
  // Back to the level map through the game's scene change.
  void GoToMap();
};
