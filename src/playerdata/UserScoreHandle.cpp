/*
 * Changes the coin balance through ServerDataExtension and announces the result to OnScoreUpdate
 * listeners.
 */
#include "src/playerdata/UserScoreHandle.h"

#include "src/common/LogData.h"
#include "src/common/SaturatingMath.h"
#include "src/playerdata/ServerDataExtension.h"

void UserScoreHandle::AddCoins(int amount) {
  // The sum saturates instead of overflowing. The total returned by SetCoins, not the sum computed
  // here, is logged and announced.
  const int total = ServerDataExtension::SetCoins(SaturatingMath::Add(ServerDataExtension::GetTotalCoins(), amount));
  LogData::Log("Added " + std::to_string(amount) + " coins. New total: " + std::to_string(total));
  OnScoreUpdate.Invoke(total);
}

bool UserScoreHandle::DeductCoins(int amount) {
  const int current = ServerDataExtension::GetTotalCoins();
  // An amount equal to the balance is allowed and leaves 0.
  if (current < amount) {
    LogData::LogError("Attempt to deduct " + std::to_string(amount) + " coins failed. Only " +
                      std::to_string(current) + " coins available.");
    return false;
  }
  const int total = ServerDataExtension::SetCoins(current - amount);
  LogData::Log("Deducted " + std::to_string(amount) + " coins. New total: " + std::to_string(total));
  OnScoreUpdate.Invoke(total);
  return true;
}

void UserScoreHandle::ScoreUpdate(int coins) {
  LogData::Log("Score updated: Coins = " + std::to_string(coins));
  if (OnScoreUpdate.HasListeners()) OnScoreUpdate.Invoke(coins);
}
