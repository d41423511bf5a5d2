#pragma once
// The ring around the cue ball: a press on it records the angle between the ring's right axis
// and the pointer; while held on it the ring (and the cue with it) turns toward the pointer's
// angle plus that offset. While a shot runs, the cue ball is placed, a strike is pending or the
// fine-aim strip is dragged, the ring only copies the cue's angle.
#include "engine/core/Core.h"

class Pool_SliderSequence;

class Pool_Rotator : public engine::Component {
 public:
  static Pool_Rotator* Instance();

  float Speed = 12;  // fraction per second of the way to the pointer's angle
  bool is_stick_rotate_movement_not_activated = false;
  float innerRadius = 0.45f, outerRadius = 0.95f;  // the touch area about the cue ball, world units
  float angleOffset = 0;
  float angle = 0;
  engine::Vector2 _screenposition{};
  bool held = false;

  // The table point lies on the ring's touch area.
  bool Contains(engine::Vector3 point) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void CopyCue();
  engine::Ref<Pool_SliderSequence> slider_;
};
