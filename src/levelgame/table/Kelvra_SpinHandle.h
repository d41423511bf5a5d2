#pragma once
// The spin selector: a large picture of the cue ball on which the player drags a marker away from
// the centre (at most 2.6 units). A small dot follows the marker at 1 / 2.5 of its travel; the
// dot's offset is the strike's spin. While the selector is open the cue controller's _isspinsaw
// blocks aiming, the power stick and the fine-aim strip.
// The selector stands at x = y = 0, so that its children's local positions are world x, y.
#include "engine/core/Core.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine
class Kelvra_CueSpinner;

class Kelvra_SpinHandle : public engine::Component {
 public:
  static constexpr float kMaxTravel = 2.6f;  // the marker's distance from the centre
  static constexpr float kDotRatio = 2.5f;   // marker travel per unit of dot travel
  static constexpr float kStrikeDivisor = -5.0f;

  // The selector of the scene (looked up on first use).
  static Kelvra_SpinHandle* Instance();

  engine::Ref<engine::Transform> circle1;  // the marker the finger drags
  engine::Ref<engine::Transform> circle2;  // the spin dot
  engine::Ref<engine::Animator> Animator, CueBallSpinAnimator;
  engine::Ref<Kelvra_CueSpinner> icon_cuespin;
  engine::Ref<engine::GameObject> blackRect;
  engine::Ref<engine::BoxCollider> rectCollider;  // the backdrop: keeps touches off the table
  engine::Ref<engine::BoxCollider> coll;          // the selector's own touch area
  bool mouseDown = false, firstTouchDone = false, fT = false;
  engine::Vector3 initialPosStart, localPosInit;
  engine::Vector3 initialPos, initialPosCircle2;
  engine::Vector3 centerStart;
  engine::Vector3 MouseDownPosition, MouseOverPosition;
  engine::Vector3 offset_when_aimball_closed;
  engine::Vector3 pos;
  float dist = 0;
  engine::Vector3 offsetSpin;
  float offsetdistance = 0;
  bool _isforwarded = false;
  engine::Vector3 MouseOffset;

  // The spin back to none, the circles at their start (at each turn).
  void resetPositions();
  // The spin cleared, both circles at the centre.
  void ResetData();
  void enableCollider();
  // Disables the touch area; a tap without a drag clears the spin.
  void disableCollider();
  void changePositionOpponent(engine::Vector3 position);
  bool IsOpen() const;

  // Pointer handlers of the touch area (world point of the touch).
  void OnSelectorDown(engine::Vector3 world);
  void OnSelectorUp();
  // The marker for a touch at world point p (the per-frame drag step).
  void DragTo(engine::Vector3 p);

  // Builds the selector, its backdrop and animations into the scene (hidden).
  static Kelvra_SpinHandle* Build();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Vector3 TouchWorld() const;
  bool HitsTouchArea(engine::Vector2 screen) const;
  bool pressed_ = false;
  static inline engine::Ref<Kelvra_SpinHandle> instance_;
};
