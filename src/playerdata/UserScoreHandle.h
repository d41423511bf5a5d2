#pragma once
// The coins controller. Every change saves (through SetCoins) and raises OnScoreUpdate.
#include "engine/core/Core.h"
#include "src/common/SingletonBehaviour.h"

class UserScoreHandle : public SingletonBehaviour<UserScoreHandle> {
 public:
  static inline engine::Event<int> OnScoreUpdate;

  void AddCoins(int amount);
  // Refused (logged, nothing raised) when the balance is below `amount`.
  bool DeductCoins(int amount);
  void ScoreUpdate(int coins);
};
