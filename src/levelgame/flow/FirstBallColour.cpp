/*
 * Holds a single pending colour draw: previewing makes or repeats it, and taking it empties the
 * slot.
 */
#include "src/levelgame/flow/FirstBallColour.h"

#include "engine/core/Random.h"

namespace LevelHandle {

int FirstBallColour::Preview(int entry, int count) {
  if (count <= 0) return 0;
  if (!pending_ || pending_->entry != entry || pending_->count != count)
    pending_ = Pending{entry, count, engine::Random::Range(0, count)};
  return pending_->colour;
}

// Entry and count must both match; a colour drawn over 6 could be 5, which is no valid index among
// 5 colours. A mismatch leaves the draw in place.
std::optional<int> FirstBallColour::Take(int entry, int count) {
  if (!pending_ || pending_->entry != entry || pending_->count != count) return std::nullopt;
  const int colour = pending_->colour;
  pending_.reset();
  return colour;
}

void FirstBallColour::Clear() { pending_.reset(); }

}  // namespace LevelHandle
