#pragma once
// The ring around the cue ball: pressed on its touch area it follows the finger's angle about the
// ball (keeping the angle between its right axis and the finger at the press). The ring shows the
// turn; the cue itself is turned by the drag on the table. While the cue is busy otherwise the
// ring only copies the cue's angle.
#include "engine/core/Core.h"

namespace engine {
class Camera;
}

class Kelvra_Rotator : public engine::Component {
 public:
  static Kelvra_Rotator* Instance();

  engine::Ref<engine::Camera> _camera;
  float innerRadius = 0.3f, outerRadius = 1.0f;  // the touch area about the ring's centre (world units)
  engine::Vector3 _screenposition;
  float angleOffset = 0, angle = 0;
  engine::Vector3 vec3c, vec3;
  float Speed = 12;  // the share of the way to the finger's angle per second
  bool is_stick_rotate_movement_not_activated = false;
  float idle_speed = 0;  // not used

  // The world point lies on the ring's touch area.
  bool Contains(engine::Vector3 world) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void CopyCue();
  static inline engine::Ref<Kelvra_Rotator> instance_;
};
