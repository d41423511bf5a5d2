#pragma once
// The colour of a level's first target ball, drawn before the level is built so that the level
// start popup can show that ball. The level's colour pick takes this colour for its first draw
// (the same uniform draw over all colours it would make itself), so the popup and the table agree.
#include <optional>

namespace LevelHandle {

class FirstBallColour {
 public:
  // The colour index (0..count-1) the first target ball of level entry `entry` (0-based) gets:
  // drawn from the game's random numbers at the first call and kept until the level takes it.
  static int Preview(int entry, int count);
  // The colour kept for `entry` (drawn over `count` colours), handed out once; nothing when none
  // was previewed for that level.
  static std::optional<int> Take(int entry, int count);
  static void Clear();

 private:
  struct Pending {
    int entry, count, colour;
  };
  static inline std::optional<Pending> pending_;
};

}  // namespace LevelHandle
