#pragma once
// Decides from repeated looks at the game whether the player is stuck: for kQuietSeconds of game
// time nothing on screen takes a tap, the table takes no touch, nothing is under way that would
// change the screen, and then the back key changes nothing either. What is under way for
// kStuckSeconds without a new screen or anything to tap is stuck too (a loading popup that never
// closes, a ball that never settles).
// Times are seconds of game time, as given by the caller.
#include <string>

class DeadEndDetector {
 public:
  static constexpr double kQuietSeconds = 20;
  static constexpr double kStuckSeconds = 60;

  // What one look at the game saw.
  struct Look {
    bool elementAccepts = false;  // a visible interface element takes a tap
    bool tableAccepts = false;    // the table's controls take a touch
    std::string pending;          // what is under way ("scene load", "popup opening", ...); empty: nothing
    std::string screen;           // scene, popup stack and input gate; a change means the game moved on
  };

  explicit DeadEndDetector(double now = 0) { Reset(now); }

  void Reset(double now);
  void Observe(double now, const Look& look);
  // The quiet (or stuck) time has run out: press the back key now and report with BackProbed.
  bool WantsBackProbe(double now) const;
  // Whether the back key changed the scene, the popup stack or the input gate.
  void BackProbed(double now, bool changed);

  bool deadEnd() const { return deadEnd_; }
  // Why the last dead end was reported.
  const std::string& reason() const { return reason_; }
  // Seconds since something last took input or the screen changed.
  double StuckFor(double now) const { return now - changedAt_; }

 private:
  double quietSince_ = 0;  // last look with input taken, a change, or something under way
  double changedAt_ = 0;   // last look with input taken or a new screen
  bool seen_ = false;
  Look last_;
  std::string busyWith_;  // the last thing seen under way
  bool deadEnd_ = false;
  std::string reason_;
};
