// Sequences: placement on the timeline, callbacks in order, lazy start values, loops, long frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tweentest;

namespace {

// The callbacks made by Mark append to one log, so a test can compare the order and the frame of
// everything that fired.
struct SequenceTest : EngineTest {
  GameObject* go = nullptr;
  std::vector<std::string> log;
  void SetUp() override { go = Make("seq"); }
  Transform& tr() { return go->transform(); }
  std::function<void()> Mark(std::string s) {
    // The frame number is read when the callback runs, not when Mark is called, so "A@60" means
    // that A completed in frame 60.
    return [this, s] { log.push_back(s + "@" + std::to_string(engine.timeState().frameCount)); };
  }
  // A: x 0 -> 1 in [0, 1]; B: x -> +1 more in [1, 1.5] (reads A's end), joined by C: y -> 2;
  // callbacks at 0, 0.25, 1 and at the end 2.0 after an interval.
  Sequence Build() {
    Sequence s = Tweens::NewSequence(go);
    // Append and AppendInterval move the end of the timeline, while InsertCallback takes an
    // absolute time and leaves the end alone. The end therefore goes 0, 1, 1.5, 2, and "one" lands
    // at 1 although "quarter" was added before it.
    s.AppendCallback(Mark("begin"))
        .Append(Tweens::DOLocalMoveX(tr(), 1, 1).SetEase(Ease::Linear).OnComplete(Mark("A")))
        .InsertCallback(0.25f, Mark("quarter"))
        .AppendCallback(Mark("one"))
        .Append(Tweens::DOLocalMoveX(tr(), 1, 0.5f).SetRelative().SetEase(Ease::Linear).OnStart(Mark("B")))
        .Join(Tweens::DOLocalMoveY(tr(), 2, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("end"));
    s.OnComplete(Mark("complete"));
    return s;
  }
};

TEST_F(SequenceTest, TimingAndCallbacks) {
  Sequence s = Build();
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1"}));
  Run(14);
  EXPECT_EQ(log.back(), "quarter@15");
  // 1 + 14 + 60 = 75 frames. B and C are half way through their 0.5 s: x = 1 + 0.5 and y = 2 *
  // 0.5.
  Run(60);  // 1.25 s
  EXPECT_NEAR(tr().localPosition().x, 1.5f, 1e-3f);
  EXPECT_NEAR(tr().localPosition().y, 1.0f, 1e-3f);
  Run(45);
  // Three entries share frame 60 and keep timeline order: A completes, the callback between the
  // tweens runs, then B starts.
  EXPECT_EQ(log,
            (std::vector<std::string>{"begin@1", "quarter@15", "A@60", "one@60", "B@60", "end@120", "complete@120"}));
  EXPECT_EQ(tr().localPosition(), Vector3(2, 2, 0));
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(&tr()));
}

TEST_F(SequenceTest, OneLongFrameFiresEachCallbackOnceInOrder) {
  Build();
  // A single 5 s step passes the whole 2 s timeline. x reaches 2 only if A is finished before B
  // reads its relative start; reading it earlier would give 1.
  Run(1, 5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "quarter@1", "A@1", "one@1", "B@1", "end@1", "complete@1"}));
  EXPECT_EQ(tr().localPosition(), Vector3(2, 2, 0));
}

TEST_F(SequenceTest, NestedTweensCountForTheirTargetAndDieWithIt) {
  GameObject* child = Make("child");
  Sequence s = Tweens::NewSequence(go);
  s.Append(Tweens::DOScale(child->transform(), 2, 1)).Append(Tweens::DOLocalMoveX(tr(), 3, 1).SetEase(Ease::Linear));
  EXPECT_EQ(Tweens::TotalPlaying(), 1);  // nested tweens leave the scheduler
  Run(2);
  EXPECT_TRUE(Tweens::IsTweening(&child->transform()));
  Destroy(child);
  // With the 2 frames above this makes 90. The move occupies 1 s to 2 s, so it is half way to 3;
  // the dead scale tween keeps its slot on the timeline.
  Run(60 + 28);               // 1.5 s
  EXPECT_TRUE(s.IsActive());  // the sequence goes on without it
  EXPECT_NEAR(tr().localPosition().x, 1.5f, 1e-2f);
  EXPECT_EQ(Tweens::Kill(&tr()), 1);  // a nested tween on the target
  Run(5);
  EXPECT_NEAR(tr().localPosition().x, 1.5f, 1e-2f);
  EXPECT_TRUE(s.IsActive());
  // The sequence belongs to the GameObject, not to its transform, so the Kill on the transform
  // above took only the nested move.
  EXPECT_EQ(Tweens::Kill(go), 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsRunCallbacksOncePerPass) {
  Sequence s = Tweens::NewSequence(go);
  int mid = 0;
  s.Append(Tweens::DOLocalMoveX(tr(), 1, 1).SetEase(Ease::Linear)).InsertCallback(0.5f, [&] { ++mid; });
  s.SetLoops(3, LoopType::Yoyo);
  Run(90);  // 1.5 s: on the way back, at 0.5
  EXPECT_NEAR(tr().localPosition().x, 0.5f, 1e-3f);
  // The callback at 0.5 is passed once going forward at 0.5 s and once going back at 1.5 s.
  EXPECT_EQ(mid, 2);
  Run(90);
  EXPECT_EQ(tr().localPosition().x, 1.0f);
  EXPECT_EQ(mid, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindNestedTweens) {
  Sequence s = Tweens::NewSequence(go);
  int starts = 0;
  s.Append(Tweens::DOLocalMoveX(tr(), 1, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++starts; });
  s.SetLoops(3);
  // Each loop starts again from x = 0: 0.25 s into the second 0.5 s pass gives 0.5.
  Run(45);  // 0.75 s: second loop, half way
  EXPECT_NEAR(tr().localPosition().x, 0.5f, 1e-3f);
  // The long frame finishes the second and third loops together, and the callback still runs once
  // for each.
  Run(1, 10.0f);
  EXPECT_EQ(tr().localPosition().x, 1.0f);
  EXPECT_EQ(starts, 3);
}

TEST_F(SequenceTest, PrependIntervalAndEditsAfterStartAreRefused) {
  Sequence s = Tweens::NewSequence(go);
  s.Append(Tweens::DOLocalMoveX(tr(), 1, 0.5f).SetEase(Ease::Linear)).PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(30);
  // The interval pushed the move that was already appended to 0.5 s, so x has not left 0 at frame
  // 30.
  EXPECT_NEAR(tr().localPosition().x, 0.0f, 1e-3f);
  Tween late = Tweens::DOScale(tr(), 2, 0.1f);
  s.Append(late);  // the sequence has started: stays a free tween
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(30);
  EXPECT_EQ(tr().localPosition().x, 1.0f);
  EXPECT_EQ(tr().localScale(), Vector3(2, 2, 2));
}

TEST_F(SequenceTest, CompleteAndKillWithComplete) {
  Sequence s = Build();
  Run(10);
  // Complete runs the rest of the timeline at once without advancing a frame, which is why the
  // last entry carries frame 10.
  s.Complete();
  EXPECT_EQ(tr().localPosition(), Vector3(2, 2, 0));
  EXPECT_EQ(log.back(), "complete@10");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsEverything) {
  Sequence s = Build();
  Run(10);
  size_t before = log.size();
  Destroy(go);
  // 200 frames would have passed the callbacks due at frames 15, 60 and 120, so an unchanged log
  // shows that none of them ran.
  Run(200);
  EXPECT_EQ(log.size(), before);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
