#pragma once
// A bare engine with a main camera, for render, audio and input tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineConfig cfg;
    cfg.seed = 7;
    engine_ = std::make_unique<engine::Engine>(cfg);
  }
  void TearDown() override { engine_.reset(); }

  engine::Engine& eng() { return *engine_; }
  engine::RenderSystem& rs() { return engine_->GetSystem<engine::RenderSystem>(); }

  // Null renderer of w x h and a main camera at (x, y, -10) showing `size` half-height units.
  engine::Camera* MakeCamera(int w = 540, int h = 960, float size = 5, engine::Vector2 at = {}) {
    rs().SetRenderer(std::make_unique<engine::NullRenderer>(w, h));
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({at.x, at.y, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = size;
    return cam;
  }

  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace rendertest
