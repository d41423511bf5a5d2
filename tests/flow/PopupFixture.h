/*
 * Gives each test its own world, built in SetUp with an empty scene registered but no game
 * started. A test calls StartAt first, then opens popups through Open or menu(), which
 * dereferences the manager's instance unchecked. Open runs the opening to its end before it
 * returns the popup.
 */
#pragma once
// A started game of the shipped composition on a neutral scene, for the menu popup tests.
#include <gtest/gtest.h>

#include <memory>

#include "FlowWorld.h"
#include "src/ui/MenuManager.h"

namespace flowtest {

class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<FlowWorld>();
    world->engine().scenes().Register("neutral", [] { engine::GameObject::Create("Neutral"); });
  }
  void StartAt(int level, int coins = 500, int lives = 5) {
    world->StartGameAt(level, coins, lives);
    world->Load("neutral");
    world->RunSeconds(0.5f);  // the dimmer clears
  }
  Tobrel::Scripts::CommonUI::MenuManager& menu() { return *Tobrel::Scripts::CommonUI::MenuManager::Instance(); }
  template <class T>
  T* Open() {
    T* popup = menu().ShowPopup<T>();
    world->FinishOpening();
    return popup;
  }
  // The key stays down for one frame before its release, so code that looks at input once per
  // frame can see the press.
  void PressBack() {
    world->host().Key(engine::Key::Escape, true);
    world->host().RunFrames(1);
    world->host().Key(engine::Key::Escape, false);
    world->host().RunFrames(2);
  }
  bool SceneBecomes(const char* name, int frames = 240) {
    return world->RunUntil([&] { return world->Scene() == name; }, frames);
  }

  std::unique_ptr<FlowWorld> world;
};

}  // namespace flowtest
