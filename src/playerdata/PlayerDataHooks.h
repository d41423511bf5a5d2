#pragma once
// Calls from the player data into parts of the game built elsewhere. Each is empty until its
// owner fills it; an empty hook is skipped.
#include <functional>

struct PlayerDataHooks {
  // Clears the tournament-active flag of the event holder (a reset to defaults does this).
  static inline std::function<void()> ClearTournamentActive;
};
