/*
 * Holds the one match record, built on first use, and tells from ownSolids and the potted counts
 * which balls are the shooter's.
 */
#include "src/poolgame/Pool_GameManager.h"

Pool_GameManager& Pool_GameManager::Instance() {
  static Pool_GameManager manager;
  return manager;
}

void Pool_GameManager::resetAllData() { *this = Pool_GameManager{}; }

bool Pool_GameManager::ShooterGroupCleared() const { return ownSolids ? solidPoted > 6 : stripedPoted > 6; }

bool Pool_GameManager::IsShooterBall(int n) const {
  // With ownSolids set, the eight counts at 7 solids potted but not at 6.
  if (n == 8) return ShooterGroupCleared();
  return ownSolids ? (n >= 1 && n <= 7) : (n >= 9 && n <= 15);
}
