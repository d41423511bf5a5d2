#pragma once
// One-ball levels: at every turn's end (and after a lightning strike) one hidden target ball,
// picked at random, comes into play on a free spot.
#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

class OneBallGameHandle : public SingletonBehaviour<OneBallGameHandle> {
 public:
  void OneBallSpawnGame();

  void OnEnable() override;
  void OnDisable() override;
};
