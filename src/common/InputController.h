#pragma once
// The global input gate: while input is off no button, scroll view or other interface element
// reacts. One controller for the application; it survives scene loads and a second one destroys
// its own object.
#include "engine/core/Core.h"

namespace engine {
class EventSystem;
}

class InputController : public engine::Component {
 public:
  static inline bool CanInput = true;
  // The interface event system switched with the gate.
  engine::Ref<engine::EventSystem> UIEventSystem;

  static InputController* Instance() { return instance_.get(); }

  // Write "Input Disabled." / "Input Enabled." to the engine log (whatever the logging switch),
  // then switch input. Both act on Instance.
  void DisableInput();
  void EnableInput();
  static bool IsInputEnable() { return CanInput; }
  // False without an event system; else whether the pointer is over an interface element.
  static bool IsPointerOverInterface();

  void Awake() override;
  void Start() override;

 private:
  void SwitchInputs(bool on);
  static inline engine::Ref<InputController> instance_;
};
