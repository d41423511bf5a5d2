#pragma once
// The spin pad: opened by its opener on the person's turn, the knob dragged within a circle of
// 2.6 pad units; the mark on the cue-ball picture follows at 1/2.5 of its travel and sets the
// strike point. The pad fades in ("CueSpinFade", its backdrop "ChangeAlpha") and out
// ("CueSpinFadeOut", "ChangeAlphaBackwards"); while it is open the backdrop takes every touch meant
// for the rest of the interface. Releasing closes the pad; a tap without movement clears the spin
// when the closing animation switches the pad off.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}  // namespace engine

class Pool_SpinHandle : public engine::Component, public engine::IPointerDownHandler {
 public:
  static Pool_SpinHandle* Instance();
  static constexpr float kKnobRadius = 2.6f;
  float pixelsPerUnit = 50;  // canvas units per pad unit

  static constexpr float kFadeSeconds = 0.2f;
  engine::Ref<engine::GameObject> pad;       // the open pad
  engine::Ref<engine::GameObject> backdrop;  // dims the screen and blocks the other touches
  // The opener's pictures: full opacity on the person's turn, half on the computer's.
  std::vector<engine::Ref<engine::Image>> openerPictures;
  engine::Ref<engine::Transform> circle1;  // the knob
  engine::Ref<engine::Transform> circle2;  // the mark on the cue-ball picture
  engine::Vector2 knob{};                  // pad units from the centre
  engine::Vector2 offsetSpin{};            // the mark's offset
  bool mouseDown = false;

  // The knob for a requested offset: held on the circle of 2.6.
  static engine::Vector2 ClampKnob(engine::Vector2 k);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;

  bool IsOpen() const { return open_; }
  // Pool_CueSpinner: opens the pad on the person's turn.
  void Open();
  void Close();
  void ResetData();
  void resetPositions();
  void ShowOpenerFor(bool personTurn);
  // The pad and its backdrop with their four clips (called once by the scene).
  void BuildAnimations();

 private:
  void Apply();
  void Close(bool clearSpin);
  void SwitchOff(bool clearSpin);
  engine::Vector2 press_{}, pressKnob_{}, last_{};
  bool open_ = false;
};
