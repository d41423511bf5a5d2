#pragma once
// Seams between the map's dashboard and the tournament manager, which fills them in when it
// starts. While they are empty there is no tournament on the map: it counts as locked, and the
// dashboard starts its own start-up sequence.
#include <functional>

struct TournamentHooks {
  // The manager wants its window opened by the dashboard sequence (read, then cleared).
  static inline std::function<bool()> IsTournamentNeedsToOpen;
  static inline std::function<void()> ClearTournamentNeedsToOpen;
  // The tournament button; the dashboard passes true (ignore the busy flags).
  static inline std::function<void(bool ignoreBusy)> TournamentBtnClick;
  // The application is back in the foreground.
  static inline std::function<void()> UpdateTournmentTimeInBackground;
  // True when the manager starts the dashboard sequence itself.
  static inline std::function<bool()> StartsDashboardSequence;

  static bool HasTournament() { return static_cast<bool>(TournamentBtnClick); }
  static void Reset() {
    IsTournamentNeedsToOpen = nullptr;
    ClearTournamentNeedsToOpen = nullptr;
    TournamentBtnClick = nullptr;
    UpdateTournmentTimeInBackground = nullptr;
    StartsDashboardSequence = nullptr;
  }
};
