#pragma once
// Frame clocks, in seconds. Read through Time:: from game code; the engine writes them.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;                 // scaled game time since start
  double unscaledTime = 0;         // unscaled time since start
  double realtimeSinceStartup = 0; // real time (in headless runs, the sum of frame times)
  double fixedTime = 0;            // game time of the current fixed step
  float deltaTime = 0;             // scaled; during fixed steps, the fixed step
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;
};

namespace Time {
double time();
double unscaledTime();
double realtimeSinceStartup();
double fixedTime();
float deltaTime();
float unscaledDeltaTime();
float smoothDeltaTime();
float fixedDeltaTime();
float timeScale();
int64_t frameCount();
bool inFixedTimeStep();
void SetTimeScale(float s);       // clamped to >= 0
void SetFixedDeltaTime(float dt); // clamped to >= 0.0001
void SetTargetFrameRate(int fps);
int targetFrameRate();
}  // namespace Time

}  // namespace engine
