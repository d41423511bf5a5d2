#pragma once
// A fixed-step timer fed with frame time: Update(dt) calls the callback once per whole step
// elapsed, back to back after a long frame.
#include <functional>

class CustomFixedUpdate {
 public:
  using Callback = std::function<void(float)>;

  // step: seconds, stored as at least 0.000001. maxAllowedTimeStep: seconds of real time the
  // catch-up loop may take per Update; 0 means no budget. A missing callback ("CustomFixedUpdate
  // needs a valid callback") or a step of 0 or less ("TimeStep needs to be greater than 0") is
  // logged and gives a timer that never calls back.
  CustomFixedUpdate(float step, Callback callback, float maxAllowedTimeStep = 0);

  bool IsValid() const { return m_Callback != nullptr; }
  float deltaTime() const { return m_FixedTimeStep; }
  void SetDeltaTime(float step);
  // Seconds, usually the frame's unscaled time.
  void Update(float dt);
  // Uses the current frame's unscaled time.
  void Update();

 private:
  float m_FixedTimeStep = 1;
  float m_Timer = 0;
  Callback m_Callback;
  float m_MaxAllowedTimeStep = 0;
};
