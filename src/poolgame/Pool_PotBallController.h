#pragma once
// The two racks of group-ball icons under "BallGUI": built when the groups are assigned, an icon
// hidden per potted ball (balls potted earlier are remembered), the eight ball added to the rack
// of a cleared group.
#include <array>
#include <vector>

#include "engine/core/Core.h"

class Pool_PotBallController : public engine::Component {
 public:
  static Pool_PotBallController* Instance();

  engine::Ref<engine::Transform> parent;  // "BallGUI"
  engine::Vector2 playerSlot0{-470, 0}, computerSlot0{110, 0};
  float slotStep = 52;

  bool IsPlayerHaveSolid = true;
  bool potedBallsVisible = false;
  bool IsPlayerBlackBall = false, IsComputerBlackBall = false;
  std::array<engine::Ref<engine::GameObject>, 15> balls{};  // icons by ball number - 1
  std::vector<int> removedBalls;                            // potted before the racks existed

  void OnDestroy() override;
  void ShowRacks(bool playerHasSolid);
  void BallPoted(int n);
  // The eight ball joins the rack of the side owning the cleared group.
  void AddEightBall(bool solidsCleared);
  // Icons still shown on each rack (tests read it).
  int ShownOnRack(bool player) const;

 private:
  void CloseUp();
  std::vector<engine::Ref<engine::GameObject>> player_, computer_;
};
