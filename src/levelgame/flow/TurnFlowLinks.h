#pragma once
// What the turn flow asks of the cue and its power control, and of the backend's play record.
// Each answers sensibly when its part is not in the scene.
struct TurnFlowLinks {
  // A shot was sent and the cue's service state is on (true, true without a cue).
  static bool IsShotSent();
  static bool IsServiceStarted();
  // The cue may show its controls again (true without a cue).
  static bool CueCanShowControls();
  // Marks the shot as sent, so the next rest poll may end the turn.
  static void SetShotSent();
  static void HideAimLines();
  static void HidePowerControl();
  static void HideCueControls();
  // The player has played a level in this session.
  static void MarkLevelPlayed();
};
