#pragma once
// A headless engine stepped at 60 frames a second, and small helpers for tween and animator tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace tweentest {

constexpr float kDt = 1.0f / 60.0f;

struct EngineTest : ::testing::Test {
  engine::Engine engine{engine::EngineConfig{.headless = true}};
  void Run(int frames, float dt = kDt) { engine.RunFrames(frames, dt); }
  void SetTimeScale(float s) { engine.timeState().timeScale = s; }
  engine::GameObject* Make(const std::string& name) { return engine::GameObject::Create(name); }
};

// A component whose plain fields tweens and animations write.
struct Holder : engine::Component {
  float value = 0;
  int count = 0;
  engine::Color color{};
};

inline void ExpectVec(engine::Vector3 got, engine::Vector3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace tweentest
