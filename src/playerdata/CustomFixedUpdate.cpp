/*
 * Counts frame time down in m_Timer and runs the callback until the debt is paid, carrying the
 * rest into the next Update.
 */
#include "src/playerdata/CustomFixedUpdate.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
constexpr float kMinStep = 0.000001f;
}

CustomFixedUpdate::CustomFixedUpdate(float step, Callback callback, float maxAllowedTimeStep)
    : m_MaxAllowedTimeStep(maxAllowedTimeStep) {
  if (!callback) {
    engine::Log::Error("CustomFixedUpdate needs a valid callback");
    return;
  }
  if (!(step > 0)) {
    engine::Log::Error("TimeStep needs to be greater than 0");
    return;
  }
  m_FixedTimeStep = std::max(step, kMinStep);
  m_Callback = std::move(callback);
}

void CustomFixedUpdate::SetDeltaTime(float step) { m_FixedTimeStep = std::max(step, kMinStep); }

void CustomFixedUpdate::Update(float dt) {
  if (!m_Callback) return;
  // Negative means steps are owed. Step 0.02, timer 0, dt 0.05: -0.05, -0.03, -0.01, then 0.01, so
  // three calls.
  m_Timer -= dt;
  if (m_MaxAllowedTimeStep <= 0) {
    while (m_Timer < 0) {
      m_Callback(m_FixedTimeStep);
      m_Timer += m_FixedTimeStep;
    }
    return;
  }
  const double start = engine::Time::realtimeSinceStartup();
  bool first = true;
  // first lets one owed step run whatever the budget; steps cut off stay as debt in m_Timer.
  while (m_Timer < 0 && (first || engine::Time::realtimeSinceStartup() - start < m_MaxAllowedTimeStep)) {
    first = false;
    m_Callback(m_FixedTimeStep);
    m_Timer += m_FixedTimeStep;
  }
}

void CustomFixedUpdate::Update() { Update(engine::Time::unscaledDeltaTime()); }
