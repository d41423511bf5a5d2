#pragma once
// The two racks of group-ball icons under "BallGUI": built when the groups are assigned; a potted
// ball's icon plays "PotedBallsGUIAnimation", whose end hides it and closes the rack up (balls
// potted earlier are remembered); the eight ball is added to the rack of a cleared group.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AnimationClip;
}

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

  static constexpr float kPotAnimSeconds = 0.6f;

 private:
  // Joins the side's sprite list, lit or dimmed by whose turn it is.
  void JoinSide(engine::GameObject* icon, bool onPlayer);
  engine::GameObject* MakeIcon(const std::string& name, const std::string& sprite, engine::Vector2 slot);
  void CloseUp();
  std::vector<engine::Ref<engine::GameObject>> player_, computer_;
  std::vector<engine::Ref<engine::GameObject>> potted_;  // icons whose animation has not ended
  std::shared_ptr<const engine::AnimationClip> potClip_;
};
