/*
 * Feeds device events into a running engine and checks what components see of them. Mouse and key
 * calls go straight to DeviceInput, or as SDL events through the window's pump, and a Probe
 * component tallies what its own update callbacks read from Input. Injected events become visible
 * when a later frame runs, so each scenario injects, advances frames and then compares the
 * tallies.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/input/DeviceInput.h"
#include "engine/render/Presentation.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Counts what fixed steps and frames saw.
class Probe : public Component {
 public:
  // The counters add up bools, so an edge visible on two steps or frames would show as 2, not as a
  // plain yes.
  int stepDowns = 0, stepUps = 0, frameDowns = 0, frameUps = 0, backs = 0, keyA = 0;
  std::vector<Vector2> downAt;
  // Lets one probe serve several passes; downAt is emptied too, so that index 0 belongs to the
  // current pass.
  void Reset() {
    stepDowns = stepUps = frameDowns = frameUps = backs = keyA = 0;
    downAt.clear();
  }
  void FixedUpdate() override {
    stepDowns += Input::GetMouseButtonDown(0);
    stepUps += Input::GetMouseButtonUp(0);
  }
  void Update() override {
    if (Input::GetMouseButtonDown(0)) {
      ++frameDowns;
      downAt.push_back(Input::mousePosition());
    }
    frameUps += Input::GetMouseButtonUp(0);
    backs += Input::BackPressed();
    keyA += Input::GetKeyDown(Key::A);
  }
};

class InputTest : public rendertest::EngineFixture {};

TEST_F(InputTest, WindowCoordinatesFlipToBottomLeftPixels) {
  DeviceInput dev(eng().input());
  struct Case {
    int ww, wh, pw, ph;
    Vector2 window, screen;
  };
  // Last row: the output has twice the window's size, so (100, 900) scales to (200, 1800) and
  // flips to 1920 - 1800 = 120. The flip subtracts from the full height, not height - 1, hence 0
  // maps to 960.
  const Case cases[] = {
      {540, 960, 540, 960, {0, 0}, {0, 960}},
      {540, 960, 540, 960, {100, 900}, {100, 60}},
      {540, 960, 1080, 1920, {100, 900}, {200, 120}},  // high-density output
  };
  for (const Case& c : cases) {
    dev.SetSurface(c.ww, c.wh, c.pw, c.ph);
    Vector2 s = dev.ToScreen(c.window.x, c.window.y);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
  }
  EXPECT_EQ(DeviceInput::KeyFromChar('q'), Key::Q);
  EXPECT_EQ(DeviceInput::KeyFromChar('7'), Key::Alpha7);
  EXPECT_EQ(DeviceInput::KeyFromChar('-'), Key::None);
}

TEST_F(InputTest, ClickReachesExactlyOneFixedStepAndOneFrame) {
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  DeviceInput dev(eng().input());
  dev.SetSurface(540, 960, 540, 960);
  // A press and release between two frames, at frame rates with zero, one or several steps per frame.
  for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 20}) {
    SCOPED_TRACE(dt);
    probe->Reset();
    eng().Frame(dt);
    dev.MouseButton(1, true, 10, 20);
    dev.MouseButton(3, true, 10, 20);  // right button: not the pointer
    eng().Frame(dt);
    dev.MouseButton(1, false, 12, 22);
    // Extra frames give the shortest dt time to reach a fixed step, and would expose an edge that
    // is delivered twice.
    for (int i = 0; i < 6; ++i) eng().Frame(dt);
    EXPECT_EQ(probe->stepDowns, 1);
    EXPECT_EQ(probe->stepUps, 1);
    EXPECT_EQ(probe->frameDowns, 1);
    EXPECT_EQ(probe->frameUps, 1);
    ASSERT_EQ(probe->downAt.size(), 1u);
    // The press was 20 pixels below the top, so y is 960 - 20 = 940.
    EXPECT_EQ(probe->downAt[0], (Vector2{10, 940}));
  }
}

TEST_F(InputTest, KeysDropRepeatsAndFocusLossReleasesWhatIsHeld) {
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  DeviceInput dev(eng().input());
  dev.KeyEvent(Key::A, true);
  dev.KeyEvent(Key::A, true, true);  // auto-repeat
  eng().Frame(1.0f / 60);
  // This call lacks the repeat flag, so only the held state can filter it out.
  dev.KeyEvent(Key::A, true);  // still held: no second down
  eng().Frame(1.0f / 60);
  EXPECT_EQ(probe->keyA, 1);
  EXPECT_TRUE(Input::GetKey(Key::A));
  dev.MouseButton(1, true, 5, 5);
  // The button goes down and is released with no frame between, yet the release must still arrive
  // as one up edge.
  dev.ReleaseAll();
  eng().Frame(1.0f / 60);
  EXPECT_FALSE(Input::GetKey(Key::A));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(probe->frameUps, 1);
}

// Events through SDL's queue and the window's pump (dummy video driver).
TEST_F(InputTest, SdlEventsReachTheEngineThroughThePump) {
  ASSERT_TRUE(StartPresentation(eng(), PresentationMode::Headless, 540, 960));
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  struct Focus : Component {
    std::vector<bool> focus, pause;
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
    void OnApplicationPause(bool p) override { pause.push_back(p); }
  };
  auto* focus = GameObject::Create("focus")->AddComponent<Focus>();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 900;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the struct can be reused; button and position carry over to
  // the release.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYUP;
  k.key.keysym.sym = SDLK_ESCAPE;
  // Copied from the key-up event but pushed ahead of it, so the queue holds down, then up.
  SDL_Event kd = k;
  kd.type = SDL_KEYDOWN;
  SDL_PushEvent(&kd);
  SDL_PushEvent(&k);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&w);
  w.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&w);

  eng().Frame(1.0f / 60);  // pumped at the end of this frame
  eng().Frame(1.0f / 60);  // folded here
  EXPECT_EQ(probe->frameDowns, 1);
  EXPECT_EQ(probe->frameUps, 1);
  ASSERT_EQ(probe->downAt.size(), 1u);
  EXPECT_EQ(probe->downAt[0], (Vector2{100, 60}));
  EXPECT_EQ(probe->backs, 1);
  EXPECT_EQ(focus->focus, std::vector<bool>{false});
  // Minimizing gives pause true and restoring gives false, in queue order.
  EXPECT_EQ(focus->pause, (std::vector<bool>{true, false}));

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  eng().Frame(1.0f / 60);
  EXPECT_TRUE(eng().quitRequested());
  StopPresentation(eng());
}

}  // namespace
