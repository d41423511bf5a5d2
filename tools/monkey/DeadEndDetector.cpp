#include "tools/monkey/DeadEndDetector.h"

void DeadEndDetector::Reset(double now) {
  quietSince_ = changedAt_ = now;
  seen_ = false;
  last_ = {};
  deadEnd_ = false;
  reason_.clear();
}

void DeadEndDetector::Observe(double now, const Look& look) {
  bool moved = !seen_ || look.screen != last_.screen || look.pending != last_.pending;
  if (look.elementAccepts || look.tableAccepts || moved) changedAt_ = quietSince_ = now;
  if (!look.pending.empty()) quietSince_ = now;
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
  if (last_.pending.empty())
    reason_ = "for " + std::to_string(static_cast<int>(kQuietSeconds)) +
              " s nothing took a tap or a touch, nothing was under way, and the back key changed nothing";
  else
    reason_ = "for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s the game stayed busy (" + last_.pending +
              ") with nothing to tap, and the back key changed nothing";
}
