/*
 * Answers clock queries and takes settings through the TimeState of the current Engine, looked up
 * afresh on each call, so no clock value is kept here.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine::Time {
namespace {
TimeState& T() { return Engine::Current().timeState(); }
}  // namespace
// Inside a fixed step this returns that step's own time, so the clock agrees with fixedTime()
// there.
double time() { return T().inFixedStep ? T().fixedTime : T().time; }
double unscaledTime() { return T().unscaledTime; }
double realtimeSinceStartup() { return T().realtimeSinceStartup; }
double fixedTime() { return T().fixedTime; }
float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float smoothDeltaTime() { return T().smoothDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
float timeScale() { return T().timeScale; }
int64_t frameCount() { return T().frameCount; }
bool inFixedTimeStep() { return T().inFixedStep; }
// std::max keeps its first argument when the comparison is false, so NaN also becomes 0.
void SetTimeScale(float s) { T().timeScale = std::max(0.0f, s); }
void SetFixedDeltaTime(float dt) { T().fixedDeltaTime = std::max(0.0001f, dt); }
void SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
int targetFrameRate() { return T().targetFrameRate; }
}  // namespace engine::Time
