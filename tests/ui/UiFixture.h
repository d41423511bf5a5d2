#pragma once
// A headless engine with a 1080x1920 screen, one overlay canvas and an event system.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  engine::Engine engine{engine::EngineConfig{.headless = true}};
  engine::UiSystem& ui = engine.GetSystem<engine::UiSystem>();
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;

  void SetUp() override {
    ui.SetScreenSize({1080, 1920});
    canvas = engine::CreateCanvas("Canvas");
    events = engine::CreateEventSystem();
  }

  // A centred element of the given size at an anchored position.
  engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                             engine::Vector2 size) {
    auto* rt = engine::AsRect(engine::CreateUiObject(name, parent ? parent : &canvas->transform())->transform());
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }
  // The same with an Image, so the pointer can hit it.
  engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size) {
    return Box(name, parent, pos, size)->gameObject().AddComponent<engine::Image>();
  }
  void Frame(int n = 1) { engine.RunFrames(n, 1.0f / 60); }
  void Push(engine::InputEvent::Type type, engine::Vector2 p) { engine.input().Push({type, p}); }
};

}  // namespace uitest
