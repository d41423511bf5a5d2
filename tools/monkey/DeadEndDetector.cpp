#include "tools/monkey/DeadEndDetector.h"

void DeadEndDetector::Reset(double now) {
  quietSince_ = changedAt_ = now;
  seen_ = false;
  last_ = {};
  busyWith_.clear();
  deadEnd_ = false;
  reason_.clear();
}

void DeadEndDetector::Observe(double now, const Look& look) {
  // Only input taken or a new screen shows that the game moved on: what is under way may come and
  // go forever (a ball that never settles) without the player getting anything to do.
  bool moved = !seen_ || look.screen != last_.screen;
  if (look.elementAccepts || look.tableAccepts || moved) changedAt_ = quietSince_ = now;
  if (!look.pending.empty() || look.pending != last_.pending) quietSince_ = now;
  if (!look.pending.empty()) busyWith_ = look.pending;
  last_ = look;
  seen_ = true;
}

bool DeadEndDetector::WantsBackProbe(double now) const {
  return !deadEnd_ && (now - quietSince_ >= kQuietSeconds || now - changedAt_ >= kStuckSeconds);
}

void DeadEndDetector::BackProbed(double now, bool changed) {
  if (changed) {
    changedAt_ = quietSince_ = now;
    return;
  }
  deadEnd_ = true;
  if (now - quietSince_ >= kQuietSeconds)
    reason_ = "for " + std::to_string(static_cast<int>(kQuietSeconds)) +
              " s nothing took a tap or a touch, nothing was under way, and the back key changed nothing";
  else
    reason_ = "for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s the game stayed busy (" + busyWith_ +
              ") with nothing to tap, and the back key changed nothing";
}
