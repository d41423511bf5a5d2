#pragma once
// The level's aiming controls beside the table: the spin button and its selector, the fine-aim
// strip, the ring's touch handling and the swipe classifier. Built by the level scene after the
// cue ball and the level's interface.
struct CueAimControls {
  static void Build();
};
