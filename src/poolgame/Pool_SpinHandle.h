#pragma once
// The spin pad: opened by its opener on the person's turn, the knob dragged within a circle of
// 2.6 pad units; the mark on the cue-ball picture follows at 1/2.5 of its travel and sets the
// strike point. Releasing closes the pad; a tap without movement clears the spin.
#include "engine/core/Core.h"
#include "engine/ui/EventHandlers.h"

class Pool_SpinHandle : public engine::Component, public engine::IPointerDownHandler {
 public:
  static Pool_SpinHandle* Instance();
  static constexpr float kKnobRadius = 2.6f;
  float pixelsPerUnit = 50;  // canvas units per pad unit

  engine::Ref<engine::GameObject> pad;     // the open pad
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

  bool IsOpen() const { return pad && pad->activeSelf(); }
  // Pool_CueSpinner: opens the pad on the person's turn.
  void Open();
  void Close();
  void ResetData();
  void resetPositions();

 private:
  void Apply();
  engine::Vector2 press_{}, pressKnob_{}, last_{};
};
