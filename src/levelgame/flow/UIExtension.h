#pragma once
// Small queries of the level's interface for other parts of the game.
struct UIExtension {
  // True when the level has no move left (the interface's is_user_out_of_sticks); false without
  // a level interface.
  static bool IsSticksAvailable();
};
