#pragma once
// The fine-aim strip: dragging it turns the cue by the strip's offset / -50 degrees from the
// angle it had at the press. Not while the spin pad is open or a table touch turns the cue.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class AudioSource;
}

class Pool_SliderSequence : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr float kUnitsPerDegree = -50;
  engine::Ref<engine::Transform> content;  // the strip's picture, moved with the drag
  float store_rotation_eularangles = 0;
  float current_move_anchored_position = 0;  // canvas units
  bool IsMouseDrag = false;
  bool IsDraggingUsingSlider = false;
  engine::Ref<engine::AudioSource> audioSource;

  void OnPointerDown(engine::PointerEventData& e) override;
  void Update() override;
  void LateUpdate() override;

 private:
  float pressX_ = 0, lastX_ = 0;
  bool pressed_ = false;
};
