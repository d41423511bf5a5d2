// Frame order, fixed-step counts, time scale and input latching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Points at the running fixture's log, or is null in the tests without the fixture, where
// components still count but record nothing.
std::vector<std::string>* gLog = nullptr;

// Counts button presses seen in fixed steps apart from those seen in frame updates, since the two
// loops run at different rates and a press must reach each of them once.
struct Recorder : Component {
  std::string id = "r";
  int fixedSteps = 0;
  int stepDowns = 0;
  int frameDowns = 0;
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    if (Input::GetMouseButtonDown(0)) ++stepDowns;
    Add("FixedUpdate");
  }
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++frameDowns;
    Add("Update");
  }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void Add(const std::string& s) {
    if (gLog) gLog->push_back(id + ":" + s);
  }
};

// Marks where the system hooks fall among the component callbacks; the "sys:" prefix keeps them
// apart from a Recorder's entries.
struct LoggingSystem : System {
  void FixedStep(float) override {
    if (gLog) gLog->push_back("sys:FixedStep");
  }
  void Animate(float, float) override {
    if (gLog) gLog->push_back("sys:Animate");
  }
  void Render() override {
    if (gLog) gLog->push_back("sys:Render");
  }
};

struct Routines : Component {
  // Logs on its first run and then once per resume. The loop has no end of its own, so it is
  // suspended at the co_await whenever other code runs.
  Routine Run() {
    for (;;) {
      if (gLog) gLog->push_back("routine");
      co_await NextFrame{};
    }
  }
  void Start() override {
    StartCoroutine(Run());
    // The 0.0001 s period is far shorter than a frame of about 0.0167 s, yet the order test
    // expects a single "invoke" per frame, so missed repeats are not made up.
    InvokeRepeating("tick", 0, 0.0001f, [] {
      if (gLog) gLog->push_back("invoke");
    });
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // The log member dies with the fixture. The test's Engine is a local that is gone before this
  // runs, so callbacks made during its shutdown still find a live log.
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
};

// The step length equals the frame length, so each frame has exactly one fixed step and the
// expected lists stay free of repeats.
TEST_F(FrameTest, CallbacksRunInTheDocumentedOrder) {
  Engine e({.fixedDeltaTime = 1.0f / 60.0f});
  e.GetSystem<LoggingSystem>();
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Awake and OnEnable have already run inside AddComponent, before any frame; Start waits for the
  // next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  log.clear();
  e.Frame(1.0f / 60.0f);
  std::vector<std::string> want{"r:Start",       "r:FixedUpdate", "sys:FixedStep", "r:Update",
                                "sys:Animate",   "r:LateUpdate",  "sys:Render"};
  EXPECT_EQ(log, want);

  go->AddComponent<Routines>();
  e.Frame(1.0f / 60.0f);  // starts it: the routine runs once at start, the invoke is due next frame
  log.clear();
  e.Frame(1.0f / 60.0f);
  std::vector<std::string> want2{"r:FixedUpdate", "sys:FixedStep", "r:Update",     "routine",
                                 "invoke",        "sys:Animate",   "r:LateUpdate", "sys:Render"};
  // Coroutines resume after Update and before the systems animate, and repeating calls come right
  // behind them. Code that relies on this order breaks if either one moves.
  EXPECT_EQ(log, want2);
}

// Expected steps are frames times frame length times scale, divided by 0.02 s: 60 frames of 1/60 s
// make 1 s and 50 steps, or 25 at half scale. The cap cuts the single 5 s frame from 250 steps to
// 8.
TEST(FrameSteps, StepCountsFollowScaledTimeAndTheCap) {
  struct Case {
    float frame;
    float scale;
    int frames;
    int steps;
  } cases[] = {
      {1.0f / 60, 1, 60, 50},   // 0.02 s steps at 60 fps: 5 steps per 6 frames
      {0.1f, 1, 10, 50},        // 5 steps a frame
      {5.0f, 1, 1, 8},          // a 5 s frame is capped at 8 steps
      {1.0f / 60, 0, 60, 0},    // time scale 0 stops steps
      {1.0f / 60, 2, 60, 100},  // double speed
      {1.0f / 60, 0.5f, 60, 25},
  };
  for (const Case& c : cases) {
    // A fresh engine per row keeps leftover step time and old objects out of the next count. It
    // has to exist before the static Time and GameObject calls below.
    Engine e;
    Time::SetTimeScale(c.scale);
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    e.RunFrames(c.frames, c.frame);
    EXPECT_EQ(r->fixedSteps, c.steps) << "frame " << c.frame << " scale " << c.scale;
  }
}

// Ten frames of 0.1 s make 1 s unscaled and 0.5 s at half scale.
TEST(FrameSteps, TimeValuesTrackScaledAndUnscaledTime) {
  Engine e;
  Time::SetTimeScale(0.5f);
  e.RunFrames(10, 0.1f);
  EXPECT_NEAR(Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  // Real time here adds up the frame lengths passed in and does not read a clock; the test itself
  // finishes long before a second has gone by.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(Time::frameCount(), 10);
}

TEST(InputLatch, PressReachesExactlyOneStepEvenAcrossFramesWithoutSteps) {
  Engine e;  // 0.02 s steps
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  // Uses up one whole step, so the press below starts with no step time saved.
  e.Frame(0.02f);
  // A press in a frame too short for a step is kept for the next frame's step.
  e.input().Push({InputEvent::Type::PointerDown, {10, 10}});
  e.Frame(0.005f);
  EXPECT_EQ(r->stepDowns, 0);
  EXPECT_EQ(r->frameDowns, 1);
  // The 0.005 s left over plus 0.05 s makes 0.055 s: two steps of 0.02 s, with 0.015 s kept for
  // later.
  e.Frame(0.05f);  // two steps: only the first sees the press
  EXPECT_EQ(r->stepDowns, 1);
  EXPECT_EQ(r->frameDowns, 1);
  // Held state lasts until the release arrives, unlike the one-time press counted above.
  EXPECT_TRUE(Input::GetMouseButton(0));
  e.input().Push({InputEvent::Type::PointerUp, {10, 10}});
  e.Frame(0.02f);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// GetKeyDown and GetKeyUp hold for the one frame that takes in the event, while GetKey stays true
// between them and is already false in the release frame.
TEST(InputLatch, KeyDownAndUpAreSeenOnce) {
  Engine e;
  e.input().Push({InputEvent::Type::KeyDown, {}, Key::M});
  e.Frame(0.02f);
  EXPECT_TRUE(Input::GetKeyDown(Key::M));
  EXPECT_TRUE(Input::GetKey(Key::M));
  e.Frame(0.02f);
  EXPECT_FALSE(Input::GetKeyDown(Key::M));
  e.input().Push({InputEvent::Type::KeyUp, {}, Key::M});
  e.Frame(0.02f);
  EXPECT_TRUE(Input::GetKeyUp(Key::M));
  EXPECT_FALSE(Input::GetKey(Key::M));
}

TEST(Dispatcher, ActionsFromOtherThreadsRunOnTheNextFrame) {
  Engine e;
  int ran = 0;
  std::thread t([&] { e.dispatcher().Enqueue([&] { ++ran; }); });
  // Joining first means the action is certainly queued before the checks. It then runs inside
  // Frame on this thread, so a plain int is enough for the counter.
  t.join();
  EXPECT_EQ(ran, 0);
  e.Frame(0.02f);
  EXPECT_EQ(ran, 1);
}

// Actions queued by a running action join the same drain, in rounds: "a" queues "b", which queues
// "c", and one frame runs the three. The next-frame queue is kept apart, so "later" waits although
// it was queued before "b".
TEST(Dispatcher, ActionsQueuedWhileDrainingRunInThatDrainUpToTheCapAndNextFrameOnesWait) {
  Engine e;
  std::vector<std::string> order;
  auto& d = e.dispatcher();
  d.Enqueue([&] {
    order.push_back("a");
    d.EnqueueNextFrame([&] { order.push_back("later"); });
    d.Enqueue([&] {
      order.push_back("b");
      d.Enqueue([&] { order.push_back("c"); });
    });
  });
  e.Frame(0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  e.Frame(0.02f);
  EXPECT_EQ(order.back(), "later");

  // An action that queues itself again runs kMaxRounds times a frame, not forever.
  int runs = 0;
  // A named std::function lets the lambda refer to itself. It is captured by reference, so it must
  // stay alive for as long as the frames below run it.
  std::function<void()> again = [&] {
    ++runs;
    d.Enqueue(again);
  };
  d.Enqueue(again);
  e.Frame(0.02f);
  EXPECT_EQ(runs, MainThreadDispatcher::kMaxRounds);
  // Reaching the cap does not drop the action: the last requeue stays pending, and the next frame
  // goes on from there.
  EXPECT_EQ(d.Pending(), 1u);
  e.Frame(0.02f);
  EXPECT_EQ(runs, 2 * MainThreadDispatcher::kMaxRounds);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    // The integer range leaves out its upper end, so 3 to 7 gives 3, 4, 5 or 6; the float range
    // below may return its upper end.
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    float f = a.Range(-1.0f, 1.0f);
    // The result is not needed, but the draw is: without it the second generator would fall behind
    // and the next integer comparison would fail.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);  // empty range gives min
  EXPECT_EQ(a.Range(5, 2), 5);
  Quaternion q = a.RotationUniform();
  // A rotation must have length 1; the dot product of a quaternion with itself is its squared
  // length.
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
}

}  // namespace

// The fixed step passes inactive components by; each comes back in the first step after it is
// enabled or its object activated, started there or in a frame.
TEST(FrameSteps, InactiveComponentsRejoinTheFixedStepOnceEnabled) {
  // Step and frame are both 0.02 s, so each frame adds one step and the counts below can be read
  // as frames.
  Engine e({.fixedDeltaTime = 0.02f});
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  auto* late = sleeper->AddComponent<Recorder>();
  auto* toggled = GameObject::Create("toggled")->AddComponent<Recorder>();
  e.RunFrames(3, 0.02f);
  EXPECT_EQ(late->fixedSteps, 0);
  EXPECT_EQ(toggled->fixedSteps, 3);
  toggled->SetEnabled(false);
  e.RunFrames(3, 0.02f);
  EXPECT_EQ(toggled->fixedSteps, 3);
  toggled->SetEnabled(true);
  sleeper->SetActive(true);
  e.RunFrames(2, 0.02f);
  // The three frames spent disabled are not made up later: 3 steps before plus 2 after gives 5.
  EXPECT_EQ(toggled->fixedSteps, 5);
  EXPECT_EQ(late->fixedSteps, 2);
  // Enabled by an earlier component's FixedUpdate: in that same step.
  struct Enabler : Component {
    Component* target = nullptr;
    // Clears its target after the first call, so the other component is woken once and not in each
    // step.
    void FixedUpdate() override {
      if (target) target->SetEnabled(true);
      target = nullptr;
    }
  };
  // Created before the component it wakes, so its FixedUpdate comes earlier within a step.
  auto* enabler = GameObject::Create("enabler")->AddComponent<Enabler>();
  auto* woken = GameObject::Create("woken")->AddComponent<Recorder>();
  e.RunFrames(2, 0.02f);
  EXPECT_EQ(woken->fixedSteps, 2);
  woken->SetEnabled(false);
  e.RunFrames(2, 0.02f);
  enabler->target = woken;
  e.Frame(0.06f);
  // Three steps on top of the earlier 2 give 5. Had the woken component joined one step late, the
  // count would be 4.
  EXPECT_EQ(woken->fixedSteps, 5);
}
