/*
 * Keeps one controller alive across scenes and switches the static flag and the event system
 * together.
 */
#include "src/common/InputController.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventSystem.h"

void InputController::Awake() {
  if (InputController* other = instance_.get(); other && other != this && !other->IsDestroying()) {
    // The first controller's event system stays the one that is switched.
    engine::Destroy(&gameObject());
    // Leaving here keeps a duplicate from replacing the instance or its event system.
    return;
  }
  instance_ = this;
  // Only a root object is marked to survive scene loads.
  if (!transform().parent()) engine::DontDestroyOnLoad(&gameObject());
  if (!UIEventSystem) UIEventSystem = GetComponent<engine::EventSystem>();
}

void InputController::Start() {
  if (instance_.get() == this) engine::DeviceInfo::SetKeepScreenAwake(true);
}

void InputController::DisableInput() {
  engine::Log::Info("Input Disabled.");
  SwitchInputs(false);
}

void InputController::EnableInput() {
  engine::Log::Info("Input Enabled.");
  SwitchInputs(true);
}

void InputController::SwitchInputs(bool on) {
  // The flag changes even when no event system is set.
  CanInput = on;
  if (engine::EventSystem* es = UIEventSystem.get()) es->SetEnabled(on);
}

bool InputController::IsPointerOverInterface() { return engine::IsPointerOverGameObject(); }
