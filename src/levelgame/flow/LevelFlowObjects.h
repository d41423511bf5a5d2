#pragma once
// The turn flow's part of the "game" scene: the interface handler, the score keeper, the streak,
// the coin handler, and a header with the score bar, the move and ball counts and the floating
// notice. Built before the level handler, so that the level set-up finds them.
#include "engine/core/Core.h"

struct LevelFlowObjects {
  static void Build();
};
