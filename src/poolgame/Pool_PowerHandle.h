#pragma once
// The person's power stick: pull it down, release to strike. Pull fractions are in hundredths,
// rounded half to even.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Animator;
}  // namespace engine

class Pool_PowerHandle : public engine::Component, public engine::IPointerDownHandler {
 public:
  static Pool_PowerHandle* Instance();

  engine::Ref<engine::Transform> cue;           // the dragged stick
  engine::Ref<engine::Transform> posEnd;        // the stick's full-pull point
  engine::Ref<engine::GameObject> controlRoot;  // shown on the person's turn
  engine::Ref<engine::Animator> _animation;     // "MakeVisible" and "CueHide" on the control
  float _Cuepower = 100;
  engine::Color DisableColor{0.55f, 0.55f, 0.55f, 0.6f};  // the cue picture while it may not strike
  float _CurrentForce = 0;
  float _CurrentForcePrecison = 0;
  float _CurrentStickForce = 0;
  float valuesz = -2;
  bool mouseDown = false;
  bool isCueTouch = false;
  bool isShortTacking = false;
  bool IsOpen = false;
  bool strikePending = false;

  // Pull fraction in hundredths for a raw fraction (0..1 and beyond), half to even.
  static float RoundedPull(float raw);
  // The stroke's length in seconds for a pull fraction.
  static float StrokeTime(float fraction) { return fraction > 0.6f ? 0.45f : fraction; }
  // Power for a pull fraction with the given maximum.
  static float ForceFor(float fraction, float cuePower);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;

  void OpenControl();
  void HideControl();
  void ShowCue();
  void HideCue();
  void resetCue();
  // The control's two clips on its root (called once by the scene).
  static engine::Animator* BuildAnimations(engine::GameObject& root);

 private:
  void Release();
  void SetPull(float fraction);
  void CaptureTrack();
  bool haveTrack_ = false;
  engine::Vector2 pressScreen_{};
  float pullPixels_ = 300;
  engine::Vector3 initialPos_{}, endPos_{0, -300, 0};
};
