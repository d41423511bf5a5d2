#pragma once
// The dashboard's start-up sequence, run once per map entry: wait 0.5 s; let the tournament
// window show when it should (with a one-time introduction); then open the level start popup
// by itself (or the all-levels-done popup) and switch input back on.
//
// Timing: on the first map entry after a launch the popup opens about 0.6 s after the start,
// on later entries about 1.8 s after (0.5 s + 1.2 s + 0.1 s). A level start popup that is
// already open (a Play tap during the wait) is never stacked with a second one.
#include "engine/core/Core.h"

namespace Tobrel::Scripts::CommonUI {

class DashboardAutoOpen : public engine::Component {
 public:
  static constexpr const char* kIntroKey = "tournament_intro_completed";
  static constexpr float kFirstWait = 0.5f;    // game time
  static constexpr float kLevelWait = 1.2f;    // game time, later entries
  static constexpr float kPopupDelay = 0.1f;   // real time
  static constexpr float kInputDelay = 0.15f;  // game time

  static DashboardAutoOpen* instance() { return instance_.get(); }

  // Set when the tournament step is over (by the tournament code, or here without a tournament).
  bool IsTournamentStarted = false;

  // Starts the sequence (once at a time).
  void CheckIntitlizeProcess();
  void ActivateTournament();
  bool IsRunning() const { return running_; }
  // The tournament can open: a tournament exists on the map and the level has reached it.
  static bool IsTournamentUnlocked();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Sequence();
  engine::Routine TournamentStep();
  engine::Routine LevelStep();

  static inline engine::Ref<DashboardAutoOpen> instance_;
  bool running_ = false;
};

}  // namespace Tobrel::Scripts::CommonUI
