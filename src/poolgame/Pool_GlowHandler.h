#pragma once
// The glow hint: on the person's turn, once the groups are assigned, when the aim has rested on
// no ball for more than 5 s of game time, each of the person's balls on the table glows.
#include <array>

#include "engine/core/Core.h"

class Pool_GlowHandler : public engine::Component {
 public:
  static Pool_GlowHandler* Instance();
  bool iscanshowhighlights = false;
  bool iscanshow = false;  // set every frame the person's clock runs
  bool isglowing = false;
  bool playerSolids = true;
  std::array<engine::Ref<engine::GameObject>, 16> glows{};

  void OnDestroy() override;
  void Update() override;
  void SetPlayerBalls(bool personSolids);
  void StopGlow();

 private:
  void ShowGlow();
  double noBallSince_ = -1;
};
