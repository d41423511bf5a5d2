/*
 * Looks up and copies the reward entries of a store product.
 */
#include "src/services/RemoteRecords.h"

int StoreRewards::GetCount(ServerDataExtension::PowerUpType type) const {
  for (const auto& r : RewardsData)
    if (r.PowerUpTypes == type) return r.Count;
  // Differs from 0, which an existing entry may hold.
  return -1;
}

std::vector<ServerDataExtension::PowerUpData> StoreRewards::GetRewards() const {
  std::vector<ServerDataExtension::PowerUpData> out;
  out.reserve(RewardsData.size());
  for (const auto& r : RewardsData)
    out.emplace_back(r.PowerUpTypes, r.Count, r.IsUnlimited, r.TotalDurationInSecounds, r.ExpirationTime);
  return out;
}
