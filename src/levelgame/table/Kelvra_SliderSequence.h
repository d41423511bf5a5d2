#pragma once
// The fine-aim strip: a vertical endless strip at the side of the table. Dragging its content
// turns the cue slowly (1 degree per 50 canvas units, per 100 before the tutorial is complete);
// while the cue is turned otherwise the content follows the cue's angle, so a new drag starts
// from the current aim.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class AudioSource;
class Canvas;
class RectTransform;
}  // namespace engine
class UI_MagneticInfiniteScroll;

class Kelvra_SliderSequence : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler,
                              public engine::IPointerUpHandler {
 public:
  static constexpr float kUnitsPerDegree = 50;
  static constexpr float kUnitsPerDegreeTutorial = 100;
  static constexpr int kCanvasOrder = 50, kCanvasOrderTutorial = 200;
  static constexpr float kFollowUnitsPerDegree = 10;  // the content's y per degree of the cue's angle

  // The strip of the scene (looked up on first use).
  static Kelvra_SliderSequence* Instance();

  engine::Ref<engine::Transform> _stickrotation;  // the cue
  engine::Ref<engine::RectTransform> content;
  engine::Ref<UI_MagneticInfiniteScroll> InfiniteScroll;
  engine::Ref<engine::Canvas> sliderCanvas;
  engine::Ref<engine::AudioSource> AudioSource;
  float store_anchored_position = 0, store_rotation_eularangles = 0;
  float current_move_anchored_position = 0;
  engine::Vector2 oldMousePosition;
  bool IsMouseDrag = false, IsSliderDrag = false;

  void ResetDragState();
  // The endless scroll's drag step (the cue controller runs it while the cue turns otherwise).
  void InfiniteDrag();
  // The content eases towards the cue's angle z (degrees) by stepTime x 10.
  void FollowCue(float z, float stepTime);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Builds the strip at the right edge of the level's interface (the power stick has the left), on
  // its own canvas.
  static Kelvra_SliderSequence* Build();

 private:
  static bool Blocked();
  static inline engine::Ref<Kelvra_SliderSequence> instance_;
};
