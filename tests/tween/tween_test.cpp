// Tween life: timing, eases, loops, owners, queries and control by handle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tweentest;

namespace {

using TweenLife = EngineTest;

TEST_F(TweenLife, DefaultEaseIsOutQuadAndTheEndIsExact) {
  GameObject* go = Make("a");
  go->transform().SetLocalPosition({1, 2, 3});
  Tween t = Tweens::DOLocalMove(go->transform(), {3, 2, 3}, 1.0f);
  Run(30);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so x has covered 0.75 of the 2 units from 1 to 3
  // and stands at 2.5. A linear default would give 2.
  EXPECT_NEAR(go->transform().localPosition().x, 1 + 2 * 0.75f, 1e-3f);
  EXPECT_TRUE(t.IsActive());
  Run(30);
  EXPECT_EQ(go->transform().localPosition(), Vector3(3, 2, 3));
  EXPECT_FALSE(t.IsActive());
  // A finished tween is no longer active, but its handle still reports that it completed rather
  // than being cut short.
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenLife, CallbackOrderAndDelay) {
  GameObject* go = Make("a");
  std::vector<std::string> log;
  Tweens::DOLocalMoveX(go->transform(), 1, 0.5f)
      .SetDelay(0.25f)
      .SetEase(Ease::Linear)
      .OnStart([&] { log.push_back("start@" + std::to_string(engine.timeState().frameCount)); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Run(14);  // still in the delay: the start value is untouched and read later
  EXPECT_TRUE(log.empty());
  go->transform().SetLocalPosition({-1, 0, 0});
  Run(1);  // 15 frames = 0.25 s
  // The fatal assertion keeps the index below from reading an empty vector.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "start@15");
  Run(15);
  // This proves that the start was read when the delay ended. Had it been read at creation, x
  // would run from 0 to 1 and be 0.5 here.
  EXPECT_NEAR(go->transform().localPosition().x, 0.0f, 1e-3f);  // half way from -1 to 1
  Run(15);
  // At the end the loop step is reported first, then completion, then the kill that removes the
  // tween.
  EXPECT_EQ(log, (std::vector<std::string>{"start@15", "step", "complete", "kill"}));
  EXPECT_EQ(go->transform().localPosition().x, 1.0f);
}

// The setter and the three callbacks share one counter, so any late call of either kind shows up
// as a change from the value taken just before the target is destroyed.
TEST_F(TweenLife, DestroyedTargetNeverCallsBackAndNeverTouchesIt) {
  GameObject* go = Make("a");
  auto* h = go->AddComponent<Holder>();
  int calls = 0;
  Tween t = Tweens::To<float>(
                h, [h] { return h->value; },
                [h, &calls](float v) {
                  h->value = v;
                  ++calls;
                },
                1, 1)
                .OnUpdate([&] { ++calls; })
                .OnComplete([&] { ++calls; })
                .OnKill([&] { ++calls; });
  Run(10);
  int before = calls;
  EXPECT_GT(before, 0);
  Destroy(go);  // the object lives to the end of the frame, the tween dies now
  EXPECT_FALSE(t.IsActive());
  Run(1);
  Run(100);
  EXPECT_EQ(calls, before);
  t.Complete();  // handles outliving their target are inert
  t.Kill(true);
  t.Restart();
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenLife, TargetDestroyedEarlierInTheFrameStopsThatFrame) {
  struct Killer : Component {
    GameObject* victim = nullptr;
    bool armed = false;
    void Update() override {
      // Destroy is called from a component's Update, so the target goes away inside the frame and
      // before that frame's tween step could reach it.
      if (armed) Destroy(victim);
    }
  };
  GameObject* victim = Make("victim");
  auto* killer = Make("killer")->AddComponent<Killer>();
  killer->victim = victim;
  int updates = 0;
  Tweens::DOScale(victim->transform(), 2, 1).OnUpdate([&] { ++updates; });
  Run(2);
  EXPECT_EQ(updates, 2);
  killer->armed = true;
  Run(1);
  // The count stays at 2: the tween must notice the loss in the same frame, not one frame later.
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenLife, LinkedOwnerBoundsTheTween) {
  GameObject* popup = Make("popup");
  GameObject* shared = Make("shared");
  int updates = 0;
  // The tween animates one object but is linked to another. Losing the linked object ends it even
  // though its target is still alive.
  Tweens::DOScale(shared->transform(), 2, 1).SetLink(popup).OnUpdate([&] { ++updates; });
  Run(1);
  Destroy(popup);
  Run(5);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(Tweens::IsTweening(&shared->transform()));
}

TEST_F(TweenLife, DeactivatingTheObjectDoesNotKillItsTweens) {
  GameObject* go = Make("a");
  Tween t = Tweens::DOLocalMoveX(go->transform(), 1, 1).SetEase(Ease::Linear);
  go->SetActive(false);
  Run(30);
  EXPECT_TRUE(t.IsPlaying());
  // The move runs on while the object is inactive: 30 frames of a 1 s linear move give 0.5.
  EXPECT_NEAR(go->transform().localPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenLife, KillByTargetAndCompleteByTarget) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int completes = 0, kills = 0;
  // The handle is passed by value, yet the callbacks reach the caller's tween, because copies of a
  // handle refer to the same tween.
  auto count = [&](Tween t) { t.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }); };
  count(Tweens::DOLocalMoveX(a->transform(), 1, 1));
  count(Tweens::DOScale(a->transform(), 2, 1));
  Tween onB = Tweens::DOLocalMoveX(b->transform(), 5, 1);
  count(onB);
  Tween onObject = Tweens::Float(a, 0, 1, 1, [](float) {});  // the GameObject is a separate target
  Run(3);
  // Two, not three: the float tween on the GameObject does not match the transform. A plain kill
  // calls OnKill but not OnComplete.
  EXPECT_EQ(Tweens::Kill(&a->transform()), 2);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 2);
  EXPECT_FALSE(Tweens::IsTweening(&a->transform()));
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_TRUE(onB.IsPlaying());

  EXPECT_EQ(Tweens::Kill(&b->transform(), true), 1);  // complete first: the end value and OnComplete
  EXPECT_EQ(b->transform().localPosition().x, 5.0f);
  EXPECT_EQ(completes, 1);
  // Completing and killing in one call still reports a single kill, taking the count from 2 to 3.
  EXPECT_EQ(kills, 3);

  GameObject* c = Make("c");
  Tween endless = Tweens::DOScale(c->transform(), 3, 1).SetLoops(-1);
  Tween once = Tweens::DOLocalMoveY(c->transform(), 4, 1);
  // The return value counts only the tween that could be completed. The endless one on the same
  // transform is skipped and stays active.
  EXPECT_EQ(Tweens::Complete(&c->transform()), 1);  // endless loops have no end
  EXPECT_EQ(c->transform().localPosition().y, 4.0f);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_FALSE(once.IsActive());
  EXPECT_EQ(onObject.IsActive(), true);
}

TEST_F(TweenLife, IsTweeningPausedDelayedAndFinished) {
  GameObject* go = Make("a");
  Transform* tr = &go->transform();
  EXPECT_FALSE(Tweens::IsTweening(tr));
  Tween t = Tweens::DOScale(*tr, 2, 0.5f).SetDelay(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(tr));
  t.Pause();
  EXPECT_TRUE(Tweens::IsTweening(tr));
  // With the second argument set, only tweens that are playing count. A paused tween still belongs
  // to its target, as the line above shows, but fails this stricter query.
  EXPECT_FALSE(Tweens::IsTweening(tr, true));
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
  t.Play();
  // The tween is still inside its delay here, and a delayed tween counts as playing.
  EXPECT_EQ(Tweens::TotalPlaying(), 1);
  // 60 frames cover the 0.5 s delay and the 0.5 s tween exactly.
  Run(60);
  EXPECT_FALSE(Tweens::IsTweening(tr));
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

// Each case has two linear loops of 1 s, or 60 frames, from 0 to 1. At 90 frames Yoyo is half way
// back at 0.5, while Incremental has added a full first loop and stands at 1 + 0.5. A finished
// Restart stays at 1 and does not wrap to 0.
TEST_F(TweenLife, LoopTypes) {
  struct Case {
    LoopType type;
    int frames;
    float want;
  } cases[] = {
      {LoopType::Restart, 75, 0.25f},    {LoopType::Restart, 120, 1.0f},     {LoopType::Yoyo, 30, 0.5f},
      {LoopType::Yoyo, 60, 1.0f},        {LoopType::Yoyo, 90, 0.5f},         {LoopType::Yoyo, 120, 0.0f},
      {LoopType::Incremental, 90, 1.5f}, {LoopType::Incremental, 120, 2.0f},
  };
  for (const Case& c : cases) {
    GameObject* go = Make("a");
    int steps = 0;
    bool done = false;
    Tweens::DOLocalMoveX(go->transform(), 1, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    Run(c.frames);
    EXPECT_NEAR(go->transform().localPosition().x, c.want, 1e-3f)
        << static_cast<int>(c.type) << " after " << c.frames << " frames";
    EXPECT_EQ(done, c.frames == 120);
    // Integer division gives the number of loop ends passed: 30 frames give 0, 75 give 1 and 120
    // give 2, so the last loop end counts as a step too.
    EXPECT_EQ(steps, c.frames / 60);
    Destroy(go);
    // One more frame lets the destruction finish before the next case makes an object with the
    // same name.
    Run(1);
  }
}

TEST_F(TweenLife, OneLongFrameRunsEveryLoopEnd) {
  GameObject* go = Make("a");
  int steps = 0, completes = 0;
  Tweens::DOLocalMoveX(go->transform(), 1, 0.1f)
      .SetLoops(7, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  // Seven loops of 0.1 s need 0.7 s, so the 5 s frame crosses every loop end, and each must be
  // reported rather than merged into one.
  Run(1, 5.0f);
  EXPECT_EQ(steps, 7);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(go->transform().localPosition().x, 1.0f);  // odd count of yoyo loops ends at the end
}

TEST_F(TweenLife, UnscaledTweenRunsAtTimeScaleZero) {
  GameObject* go = Make("a");
  SetTimeScale(0);
  Tween scaled = Tweens::DOLocalMoveX(go->transform(), 1, 0.5f);
  Tween unscaled = Tweens::DOScale(go->transform(), 2, 0.5f).SetUpdate(true);
  Run(30);
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  // At time scale zero the scaled tween has made no progress, but it still counts as playing,
  // since it is waiting for time and not paused.
  EXPECT_TRUE(scaled.IsPlaying());
  EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(unscaled.IsActive());
  SetTimeScale(2);
  // 15 frames at double speed are 0.5 s of scaled time, the full length of the move that had been
  // standing still.
  Run(15);
  EXPECT_EQ(go->transform().localPosition().x, 1.0f);
}

TEST_F(TweenLife, RelativeIntAndColourValues) {
  GameObject* go = Make("a");
  auto* h = go->AddComponent<Holder>();
  go->transform().SetLocalPosition({5, 0, 0});
  // Relative turns the end value into an offset from the start: 5 + 1 = 6 at the end.
  Tweens::DOLocalMoveX(go->transform(), 1, 0.5f).SetRelative();
  Tweens::To<int>(
      h, [h] { return h->count; }, [h](int v) { h->count = v; }, 10, 1)
      .SetEase(Ease::Linear);
  Tweens::To<Color>(
      h, [h] { return h->color; }, [h](Color c) { h->color = c; }, Color(0, 0, 0, 0), 1)
      .SetEase(Ease::Linear);
  Run(20);  // 3.33 rounds to 3
  EXPECT_EQ(h->count, 3);
  Run(10);
  EXPECT_EQ(h->count, 5);
  EXPECT_NEAR(h->color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(h->color.r, 0.5f, 1e-3f);
  Run(30);
  EXPECT_EQ(go->transform().localPosition().x, 6.0f);
  EXPECT_EQ(h->count, 10);
  EXPECT_EQ(h->color, Color(0, 0, 0, 0));
}

// Checks how often the setter runs: once a frame, with the exact end value last.
TEST_F(TweenLife, FloatValueWithUpdatesAndKillByHandle) {
  GameObject* go = Make("bar");
  std::vector<float> seen;
  bool completed = false;
  Tween t = Tweens::Float(go, 0, 1, 0.75f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  Run(45);
  // 0.75 s is 45 frames, one setter call each. The fatal assertion also guards the back() call
  // below.
  ASSERT_EQ(seen.size(), 45u);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_TRUE(completed);

  seen.clear();
  completed = false;
  Tween u = Tweens::Float(go, 10, 20, 0.75f, [&](float v) { seen.push_back(v); });
  Run(10);
  u.Kill();
  Run(10);
  // Kill without completing makes no last setter call, so the count stays at the 10 frames that
  // ran and completion is never reported.
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_FALSE(completed);
}

TEST_F(TweenLife, PlayBackwardsRewindRestartGoto) {
  GameObject* go = Make("a");
  Transform& tr = go->transform();
  int rewinds = 0;
  // Without SetAutoKill(false) the tween would be removed on completion, and the backward play,
  // Goto and Restart below would have nothing to act on.
  Tween t = Tweens::DOLocalMoveX(tr, 1, 1).SetEase(Ease::Linear).SetAutoKill(false).OnRewind([&] { ++rewinds; });
  Run(60);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());
  // Complete, active and not playing at once: the tween rests at its end until it is told to move.
  EXPECT_FALSE(t.IsPlaying());
  t.PlayBackwards();
  Run(30);
  EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-3f);
  Run(30);
  EXPECT_EQ(tr.localPosition().x, 0.0f);
  EXPECT_EQ(rewinds, 1);
  EXPECT_FALSE(t.IsPlaying());

  // Goto writes the value at once, with no frame run in between, and leaves a stopped tween
  // stopped.
  t.Goto(0.25f);
  EXPECT_EQ(tr.localPosition().x, 0.25f);
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  // Restart also writes the start value immediately, before the next frame.
  EXPECT_EQ(tr.localPosition().x, 0.0f);
  Run(15);
  EXPECT_NEAR(tr.localPosition().x, 0.25f, 1e-3f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLife, OnCompleteMayRestartItsTween) {
  GameObject* go = Make("a");
  int completes = 0;
  Tween t = Tweens::DOLocalMoveX(go->transform(), 1, 0.25f);
  // The first two completions restart the tween from inside its own callback, so the removal that
  // normally follows completion has to be called off. Three runs of 0.25 s take 45 frames, within
  // the 60 run below, and the third ends normally.
  t.OnComplete([t, &completes]() mutable {
    if (++completes < 3) t.Restart();
  });
  Run(60);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLife, CallbacksMayKillTheirOwnTweenAndHoldItsHandle) {
  GameObject* go = Make("a");
  Tween t = Tweens::DOScale(go->transform(), 2, 1);
  int updates = 0;
  t.OnUpdate([t, &updates]() mutable {
    if (++updates == 3) t.Kill();
  });
  Run(10);
  // The kill in the third update stops the remaining seven frames from calling back.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(t.IsActive());
  // A callback holding its own handle is released with the tween (the leak checker would tell).
  Tween u = Tweens::DOScale(go->transform(), 3, 10);
  u.OnComplete([u] {});
}

TEST_F(TweenLife, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  GameObject* go = Make("a");
  int updates = 0;
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  Tween t = Tweens::DOScale(go->transform(), 2, 0.1f).OnUpdate([&] {
    ++updates;
    throw std::runtime_error("boom");
  });
  Run(6);
  // The sink holds a reference to the local vector, so it is removed before that vector goes out
  // of scope.
  Log::RemoveSink(sink);
  // 0.1 s is 6 frames, and every one of them called back although each call threw. The scale still
  // reaches its exact end.
  EXPECT_EQ(updates, 6);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(TweenLife, KillAllAndTweensStartedFromCallbacks) {
  GameObject* go = Make("a");
  int n = 0;
  Tweens::DOScale(go->transform(), 2, 0.1f).OnComplete([&] {
    Tweens::DOLocalMoveX(go->transform(), 1, 1).OnUpdate([&] { ++n; });
  });
  Tweens::DOLocalMoveY(go->transform(), 1, 1);
  Run(6);
  EXPECT_EQ(n, 0);  // created during the tween pass: first update next frame
  Run(1);
  EXPECT_EQ(n, 1);
  // The scale tween has finished, which leaves the y move and the x move started from its
  // callback.
  EXPECT_EQ(Tweens::TotalPlaying(), 2);
  EXPECT_EQ(Tweens::KillAll(), 2);
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

TEST_F(TweenLife, MissingTargetGivesAnEmptyHandle) {
  Tween t = Tweens::Float(nullptr, 0, 1, 1, [](float) {});
  EXPECT_FALSE(t.IsActive());
  // Every call on an empty handle does nothing and can still be chained, so callers need no check
  // after a failed creation.
  t.SetEase(Ease::Linear).OnComplete([] {}).Kill();
  EXPECT_EQ(Tweens::TotalPlaying(), 0);
}

}  // namespace
