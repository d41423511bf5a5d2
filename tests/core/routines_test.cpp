// Routines, delayed calls, events.
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Runs the coroutines under test and records how far each one got. A time of -1 means that the
// wait has not ended, so a test can tell "never finished" from any real time stamp.
struct Waiter : Component {
  double scaledDoneAt = -1, realDoneAt = -1;
  int steps = 0;
  bool flag = false;
  bool untilDone = false;
  Routine Scaled() {
    co_await WaitSeconds{1.0f};
    scaledDoneAt = Time::realtimeSinceStartup();
  }
  Routine Real() {
    co_await WaitRealSeconds{1.0f};
    realDoneAt = Time::realtimeSinceStartup();
  }
  // Counts before it waits, so steps is one more than the number of resumes: the first step
  // happens inside StartCoroutine.
  Routine Forever() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  Routine Until() {
    // The condition captures this and reads flag when it is evaluated, so a change made between
    // frames is seen.
    co_await WaitUntil{[this] { return flag; }};
    untilDone = true;
  }
  Routine Child() {
    co_await WaitSeconds{0.1f};
    ++steps;
  }
  // Runs the two children one after the other. Each adds one step, so untilDone can only become
  // true once steps has grown by 2.
  Routine Parent() {
    co_await Child();
    co_await Child();
    untilDone = true;
  }
};

TEST(Routines, ScaledWaitsFollowTimeScaleRealWaitsDoNot) {
  Engine e;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  // At half speed one scaled second lasts two real seconds, which is 100 frames of 0.02. The 150
  // frames below last 3 real seconds and cover both waits.
  Time::SetTimeScale(0.5f);
  w->StartCoroutine(w->Scaled());
  w->StartCoroutine(w->Real());
  e.RunFrames(150, 0.02f);
  // A wait can only end on a frame, so the tolerance is just over one frame of 0.02.
  EXPECT_NEAR(w->realDoneAt, 1.0, 0.021);
  EXPECT_NEAR(w->scaledDoneAt, 2.0, 0.021);
}

TEST(Routines, TimeScaleZeroStopsScaledWaits) {
  Engine e;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  Time::SetTimeScale(0);
  w->StartCoroutine(w->Scaled());
  e.RunFrames(200, 0.02f);
  // Four real seconds have passed, yet the field still holds its starting -1.
  EXPECT_LT(w->scaledDoneAt, 0);
}

TEST(Routines, ResumeAtMostOncePerFrameAndStopByHandleDeactivationDestruction) {
  Engine e;
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  RoutineHandle h = w->StartCoroutine(w->Forever());
  EXPECT_EQ(w->steps, 1);  // runs at once to its first wait
  // One resume a frame takes steps from 1 to 4, whatever the length of the frame.
  e.RunFrames(3, 0.1f);
  EXPECT_EQ(w->steps, 4);
  w->StopCoroutine(h);
  e.RunFrames(2, 0.1f);
  EXPECT_EQ(w->steps, 4);
  EXPECT_FALSE(h.IsRunning());

  w->StartCoroutine(w->Forever());
  go->SetActive(false);
  // Activating the object again does not bring the routine back, which the frames below confirm.
  go->SetActive(true);
  int s = w->steps;
  e.RunFrames(2, 0.1f);
  EXPECT_EQ(w->steps, s);  // deactivation stopped it

  RoutineHandle h2 = w->StartCoroutine(w->Forever());
  Destroy(go);
  e.RunFrames(2, 0.1f);
  // The handle is still queried after its owner has been destroyed, so it must not depend on the
  // component being alive.
  EXPECT_FALSE(h2.IsRunning());
}

TEST(Routines, WaitUntilAndNestedRoutines) {
  Engine e;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Until());
  e.RunFrames(5, 0.02f);
  EXPECT_FALSE(w->untilDone);
  w->flag = true;
  e.Frame(0.02f);
  EXPECT_TRUE(w->untilDone);

  // The same component is used again, so both results are reset. Thirty frames make 0.6 seconds,
  // enough for two child waits of 0.1 each.
  w->untilDone = false;
  w->steps = 0;
  w->StartCoroutine(w->Parent());
  e.RunFrames(30, 0.02f);
  EXPECT_EQ(w->steps, 2);
  EXPECT_TRUE(w->untilDone);
}

TEST(Routines, InactiveOwnerRefusesToStart) {
  Engine e;
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  go->SetActive(false);
  RoutineHandle h = w->StartCoroutine(w->Forever());
  // A refused start gives an empty handle, and the body does not run even as far as its first
  // wait.
  EXPECT_FALSE(h);
  EXPECT_EQ(w->steps, 0);
}

struct Caller : Component {};

TEST(DelayedCalls, RunOnceCancelAndDieWithTheirOwner) {
  Engine e;
  GameObject* go = GameObject::Create("c");
  auto* c = go->AddComponent<Caller>();
  int a = 0, b = 0, rep = 0, real = 0;
  c->Invoke("a", 0.1f, [&] { ++a; });
  c->Invoke("b", 0.1f, [&] { ++b; });
  c->InvokeRepeating("rep", 0.05f, 0.1f, [&] { ++rep; });
  c->InvokeRealtime("real", 0.1f, [&] { ++real; });
  EXPECT_TRUE(c->IsInvoking("a"));
  c->CancelInvoke("b");
  EXPECT_FALSE(c->IsInvoking("b"));
  // The next ten frames add 0.2 seconds of real time and no scaled time, so only the realtime call
  // comes due.
  Time::SetTimeScale(0);
  e.RunFrames(10, 0.02f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(real, 1);  // real time runs on
  Time::SetTimeScale(1);
  e.RunFrames(10, 0.02f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Ten frames at normal speed reach 0.2 scaled seconds. The third repeat would be due at 0.25.
  EXPECT_EQ(rep, 2);  // at 0.05 and 0.15
  EXPECT_FALSE(c->IsInvoking("a"));

  int late = 0;
  c->Invoke("late", 0.1f, [&] { ++late; });
  // The 0.4 seconds that follow would be enough for the late call and for more repeats, so
  // unchanged counts show that both ended with the owner.
  Destroy(go);
  e.RunFrames(20, 0.02f);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(rep, 2);
}

TEST(DelayedCalls, KeepRunningWhileTheObjectIsInactive) {
  Engine e;
  GameObject* go = GameObject::Create("c");
  auto* c = go->AddComponent<Caller>();
  int n = 0;
  c->Invoke("x", 0.05f, [&] { ++n; });
  // Unlike a routine, a delayed call outlives deactivation: it is due at 0.05 and the frames run
  // to 0.1.
  go->SetActive(false);
  e.RunFrames(5, 0.02f);
  EXPECT_EQ(n, 1);
}

TEST(Events, ListenersRunInOrderAndMayUnsubscribeDuringTheRaise) {
  Engine e;
  Event<int> ev;
  std::vector<int> seen;
  // Declared ahead of the first listener, which captures it by reference and needs the id that is
  // assigned only after that listener is subscribed.
  uint64_t second = 0;
  ev.Subscribe([&](int v) {
    seen.push_back(1);
    ev.Unsubscribe(second);  // removes the next listener before it runs
  });
  second = ev.Subscribe([&](int v) { seen.push_back(2); });
  ev.Subscribe([&](int v) {
    seen.push_back(3);
    ev.Subscribe([&](int) { seen.push_back(4); });  // not called in this raise
  });
  EXPECT_TRUE(ev.HasListeners());
  ev.Invoke(7);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  seen.clear();
  ev.Invoke(7);
  // The listener added in the first raise now runs as 4. The one added during this raise does not,
  // and removing the second listener again has no effect.
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST(Events, OwnedListenersDieWithTheirOwner) {
  Engine e;
  Event<> ev;
  GameObject* go = GameObject::Create("o");
  auto* c = go->AddComponent<Caller>();
  int n = 0;
  ev.Subscribe(c, [&] { ++n; });
  ev.Invoke();
  Destroy(go);
  e.Frame(0.02f);
  EXPECT_FALSE(ev.HasListeners());
  ev.Invoke();
  EXPECT_EQ(n, 1);
  auto* c2 = GameObject::Create("o2")->AddComponent<Caller>();
  ev.Subscribe(c2, [&] { ++n; });
  // Passing the owner instead of an id removes the listener that was subscribed with it.
  ev.Unsubscribe(c2);
  EXPECT_FALSE(ev.HasListeners());
}

}  // namespace
