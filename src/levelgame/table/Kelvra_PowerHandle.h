#pragma once
// The power control: a stick the player pulls back with a finger. How far the grip is pulled
// towards posEnd sets the shot's force; releasing it plays the cue's stroke, spends a move and
// hands the force to the cue controller, which strikes in the next physics step.
// Positions are world units; the knob and the arrow strip are placed by local position in the
// control's own frame. One control per scene (Instance is the first one created).
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class Collider;
class SpriteRenderer;
}  // namespace engine
class Kelvra_GameHandler;

class Kelvra_PowerHandle : public engine::Component {
 public:
  static constexpr float kMaxStickForce = 45;
  static constexpr engine::Vector3 kIdleAnchor{0, 2, 0};

  static Kelvra_PowerHandle* Instance() { return instance_.get(); }

  engine::Ref<engine::GameObject> cue;     // the finger-following grip (only its y moves)
  engine::Ref<engine::GameObject> posEnd;  // the grip's full-pull position (its y is read)
  engine::Vector3 initialPos;
  float initYPos = 0;
  engine::Ref<engine::GameObject> cueMain;        // the visible cue that slides back and strikes
  engine::Ref<engine::GameObject> cueMainMoveTo;  // where it slides towards on a full pull
  engine::Vector3 initMainCuePos, initMainCouPositionDetector, StorePosition;
  engine::Ref<engine::Transform> _StickHandle;  // the knob
  engine::Ref<engine::Transform> contentarea;   // the scrolling arrow strip
  std::vector<engine::Ref<engine::SpriteRenderer>> _StickPowerBackgroundArrows;
  engine::Ref<engine::SpriteRenderer> _StickPowerBackgroundColorRenderer;
  engine::Ref<engine::GameObject> mainObject;
  engine::Ref<engine::Animator> _animation;
  engine::Ref<engine::SpriteRenderer> cueMainRenderer;  // the visible cue's sprite (its colour fades)
  engine::Ref<engine::Collider> touchArea;              // the stick's touch collider
  engine::Color EnableColor = engine::Color::white();
  engine::Color DisableColor{1, 1, 1, 0};
  engine::Color initColor = engine::Color::white();
  float _Cuepower = 20.5f;
  float _CurrentForce = 0;
  float _CurrentForcePrecison = 0;
  float _CurrentStickForce = 0;
  float valuesx = 0, valuesz = -2;
  bool mouseDown = false, isCueTouch = false;
  bool deactivateDone = false;
  bool isShortTacking = false;
  bool IsOpen = false;
  engine::Ref<Kelvra_GameHandler> gameManager;

  void OpenControl();
  void HideControl(bool isNeedToHide);
  void ResetSticks();
  void resetCue();
  void ResetPowerHandle();
  void deactivate() { mouseDown = false; }
  bool isCueTouched() const { return isCueTouch; }
  void HideCueHandle();
  void DeactiveCue(float r, float g, float b, float a);
  void ShootBall();
  void OnUpdatevalue(float value);

  // Pointer handlers of the stick (called when a press lands on its touch area).
  void OnStickDown(engine::Vector3 fingerWorld);
  void OnStickDrag();
  void OnStickUp();

  // Pull fraction: (grip - rest) / (end - rest) in y; 0 when the stick has no length.
  static float PullFraction(float gripY, float restY, float endY);
  // Hundredths, halves to even (0.125 -> 0.12).
  static float Precision(float pull);
  // Force of a rounded pull: precision x the integer part of the maximum, within 0..maximum.
  static float ForceFor(float precision, float cuePower);
  // Seconds of the stroke for a pull fraction.
  static float StrokeTime(float pull);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Pulling(float dt, float smoothDt);
  void IdleLook();
  void Release();
  void ReleaseWithoutForce();
  engine::Vector3 FingerWorld() const;
  bool HitsTouchArea(engine::Vector2 screen) const;
  static bool PopupOpen();

  bool pressedOnStick_ = false;
  static inline engine::Ref<Kelvra_PowerHandle> instance_;
};
