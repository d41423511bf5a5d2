#pragma once
// The pot streak across shots: every target-ball pot extends it, a turn without a pot or a
// potted cue ball breaks it. A break may start the undo booster's tutorial.
#include "engine/core/Core.h"

class ComboStrikeHandle : public engine::Component {
 public:
  static ComboStrikeHandle* Instance() { return instance_.get(); }

  int PocketCount = 0;  // target balls potted in the current turn

  // A target-ball pot (Count 1): the streak grows and earns its step.
  void UpdateSequenceBallPocketCount(int Count);
  // Turn end: a turn without a pot breaks the streak; the shot records are cleared.
  void CheckSequence();
  // Breaks the streak.
  void ResetSequence();
  // Waits until the cue shows its controls, then asks for the undo booster's tutorial.
  engine::Routine PlayUndoTutorial();
  // The undo booster's tutorial may start: not yet done, target balls left, the main tutorial
  // done and the booster panel on screen (level 1 hides it).
  static bool CanStartUndoTutorial();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<ComboStrikeHandle> instance_;
};
