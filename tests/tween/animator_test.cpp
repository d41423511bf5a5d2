// Animator: events once per pass, poses, stop and resume, the state machine, the skeletal player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/anim/Animation.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tweentest;

namespace {

struct AnimatorTest : EngineTest {
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    go = Make("popup");
    anim = go->AddComponent<Animator>();
  }
  void Receive(const std::string& name) {
    anim->RegisterEvent(name, [this, name] { log.push_back(name); });
  }
  std::function<void()> Done(std::string s = "done") {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(AnimatorTest, EveryEventFiresOnceInOrderAcrossALongFrame) {
  anim->AddClip(AnimationClip("popup_show", 0.5f)
                    .Scale(0, {0, 0, 1})
                    .Scale(0.5f, {1, 1, 1})
                    .Event(0.5f, "ShowEnd")
                    .Event(0, "ShowStart")
                    .Event(0.25f, "Half"));
  for (const char* e : {"ShowStart", "Half", "ShowEnd"}) Receive(e);
  anim->Play("popup_show", Done());
  Run(1, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"ShowStart", "Half", "ShowEnd", "done"}));
  EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->GetCurrentState(), "popup_show");
  EXPECT_EQ(anim->normalizedTime(), 1.0f);
  Run(60);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(AnimatorTest, LoopingClipFiresEachPassOnce) {
  anim->AddClip(AnimationClip("pulse", 0.4f, true).Event(0.1f, "Tick").Event(0.4f, "End"));
  Receive("Tick");
  Receive("End");
  anim->Play("pulse", Done("pass"));
  Run(1, 1.0f);  // two whole passes and half a third
  EXPECT_EQ(log, (std::vector<std::string>{"Tick", "End", "pass", "Tick", "End", "pass", "Tick"}));
  EXPECT_NEAR(anim->normalizedTime(), 2.5f, 1e-4f);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, PoseFollowsKeysWithEasesAndHooks) {
  std::vector<float> alphas;
  anim->SetFloatHook("alpha", [&](float a) { alphas.push_back(a); });
  anim->AddClip(AnimationClip("appear", 0.3f)
                    .Scale(0, {0, 0, 1})
                    .Scale(0.2f, {1.1f, 1.1f, 1})
                    .Scale(0.3f, {1, 1, 1})
                    .RotationZ(0, 0, Ease::OutQuad)
                    .RotationZ(0.3f, 90)
                    .Alpha(0, 0)
                    .Alpha(0.3f, 1));
  anim->RegisterEvent("Peek", [&] { log.push_back("scale@" + std::to_string(go->transform().localScale().x)); });
  anim->AddClip(AnimationClip("peek", 1).Scale(0, {0, 0, 0}).Scale(1, {2, 2, 2}).Event(0.5f, "Peek"));
  anim->Play("appear");
  Run(6);  // 0.1 s
  ExpectVec(go->transform().localScale(), {0.55f, 0.55f, 1}, 1e-3f);
  Run(12);  // 0.3 s
  ExpectVec(go->transform().localScale(), {1, 1, 1});
  EXPECT_NEAR(go->transform().localEulerAngles().z, 90.0f, 1e-2f);
  ASSERT_EQ(alphas.size(), 18u);
  EXPECT_NEAR(alphas[5], 1.0f / 3, 1e-3f);
  EXPECT_EQ(alphas.back(), 1.0f);
  // An event sees the pose of its own time, not of the frame's end.
  anim->Play("peek");
  Run(1, 0.9f);
  EXPECT_EQ(log, (std::vector<std::string>{"scale@1.000000"}));
}

TEST_F(AnimatorTest, StopPausesAndResumeFiresNothingTwice) {
  anim->AddClip(
      AnimationClip("popup_hide", 1).Position(0, {0, 0, 0}).Position(1, {10, 0, 0}).Event(0.2f, "A").Event(0.5f, "B"));
  Receive("A");
  Receive("B");
  anim->Play("popup_hide", Done());
  Run(18);  // 0.3 s
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  anim->Stop();
  float at = anim->normalizedTime();
  Vector3 pose = go->transform().localPosition();
  Run(120);
  EXPECT_EQ(anim->normalizedTime(), at);
  EXPECT_EQ(go->transform().localPosition(), pose);
  EXPECT_FALSE(anim->IsPlaying());
  anim->StartPlayback();
  Run(60);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "done"}));
}

TEST_F(AnimatorTest, StopFromAnEventResumesAfterThatEvent) {
  anim->AddClip(AnimationClip("show", 1).Event(0.5f, "Hide").Event(0.5f, "Same").Event(0.75f, "Late"));
  anim->RegisterEvent("Hide", [&] {
    log.push_back("Hide");
    anim->Stop();
  });
  Receive("Same");
  Receive("Late");
  anim->Play("show", Done());
  Run(1, 2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Hide"}));
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-6f);
  anim->StartPlayback();
  Run(1, 2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Hide", "Same", "Late", "done"}));
}

TEST_F(AnimatorTest, PlayContinuesTheCurrentStateAndReplaysOnlyWithATime) {
  anim->AddClip(AnimationClip("popup_hide", 0.5f).Event(0.5f, "HideEnd"));
  Receive("HideEnd");
  anim->Play("popup_hide");
  Run(15);
  anim->Play("popup_hide");  // continues
  Run(15);
  EXPECT_EQ(log, (std::vector<std::string>{"HideEnd"}));
  anim->Play("popup_hide");  // a finished one-shot stays finished
  Run(60);
  EXPECT_EQ(log.size(), 1u);
  anim->Play("popup_hide", 0.0f);
  Run(30);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(anim->HasState("missing"));
  anim->Play("missing");
  EXPECT_EQ(anim->GetCurrentState(), "popup_hide");
}

TEST_F(AnimatorTest, IntEventsReachIntAndPlainReceivers) {
  std::vector<int> got;
  anim->RegisterEvent("InvokeEvents", [&](int i) { got.push_back(i); });
  anim->RegisterEvent("InvokeEvents", [&] { got.push_back(-1); });
  anim->AddClip(AnimationClip("fire", 1).Event(0.1f, "InvokeEvents", 2).Event(0.2f, "InvokeEvents", 0));
  anim->Play("fire");
  Run(60);
  EXPECT_EQ(got, (std::vector<int>{2, -1, 0, -1}));
}

TEST_F(AnimatorTest, DestroyedReceiversAndObjectsGetNothing) {
  GameObject* other = Make("listener");
  int otherCalls = 0, selfCalls = 0;
  anim->RegisterEvent(
      "E", [&] { ++otherCalls; }, other);
  anim->RegisterEvent("E", [&] {
    ++selfCalls;
    Destroy(go);  // the rest of this clip never runs
  });
  anim->AddClip(AnimationClip("a", 1).Event(0.1f, "E").Event(0.2f, "E"));
  Destroy(other);
  anim->Play("a", Done());
  Run(1, 5.0f);
  EXPECT_EQ(otherCalls, 0);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(AnimatorTest, TriggersBoolsAndFinishedTransitions) {
  anim->AddClip(AnimationClip("Idle", 1, true));
  anim->AddClip(AnimationClip("Open", 0.5f).Event(0.5f, "Opened"));
  anim->AddClip(AnimationClip("Close", 0.5f));
  anim->SetDefaultState("Idle");
  anim->AddTransition("Idle", "Open", {AnimatorCondition::Trigger("IsOpen")});
  anim->AddTransition("Open", "Idle", {AnimatorCondition::Finished()});
  anim->AddTransition(std::string(Animator::kAnyState), "Close", {AnimatorCondition::If("IsClose")});
  Receive("Opened");
  Run(1);
  EXPECT_EQ(anim->GetCurrentState(), "Idle");
  anim->SetTrigger("IsOpen");
  Run(1);
  EXPECT_EQ(anim->GetCurrentState(), "Open");
  EXPECT_FALSE(anim->GetTrigger("IsOpen"));  // consumed
  Run(30);
  EXPECT_EQ(log, (std::vector<std::string>{"Opened"}));
  Run(1);
  EXPECT_EQ(anim->GetCurrentState(), "Idle");
  anim->SetBool("IsClose", true);
  Run(1);
  EXPECT_EQ(anim->GetCurrentState(), "Close");
  Run(60);
  EXPECT_EQ(anim->GetCurrentState(), "Close");  // any-state never re-enters its target
  anim->SetTrigger("IsOpen");                   // no transition from Close: stays set
  Run(1);
  EXPECT_TRUE(anim->GetTrigger("IsOpen"));
  anim->ResetTrigger("IsOpen");
  EXPECT_FALSE(anim->GetTrigger("IsOpen"));
}

TEST_F(AnimatorTest, UpdateModeSpeedAndReenable) {
  anim->AddClip(AnimationClip("Idle", 1, true).Position(0, {0, 0, 0}).Position(1, {1, 0, 0}));
  anim->SetDefaultState("Idle");
  SetTimeScale(0);
  Run(30);
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  anim->SetSpeed(2);
  Run(15);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
  go->SetActive(false);
  Run(10);
  go->SetActive(true);  // back to the default state from its start
  EXPECT_EQ(anim->GetCurrentState(), "");
  Run(1);
  EXPECT_NEAR(anim->normalizedTime(), 2 * kDt, 1e-4f);
  anim->keepStateOnDisable = true;
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  EXPECT_NEAR(anim->normalizedTime(), 2 * kDt, 1e-4f);
}

TEST_F(AnimatorTest, FirstTweenCreatedByAnEventDoesNotStepAnimatorsTwice) {
  // The tween scheduler does not exist yet: the event creates it in the middle of the animation
  // phase, which reorders the engine's systems.
  ASSERT_EQ(engine.FindSystem<TweenSystem>(), nullptr);
  int ticks = 0;
  anim->RegisterEvent("Tick", [&] {
    ++ticks;
    Tweens::DOScale(go->transform(), 2, 1);
  });
  anim->AddClip(AnimationClip("run", 1, true).Event(0, "Tick"));
  anim->Play("run");
  Run(1, 0.6f);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-5f);
  ASSERT_NE(engine.FindSystem<TweenSystem>(), nullptr);
  Run(1, 0.6f);
  EXPECT_EQ(ticks, 2);
  EXPECT_NEAR(anim->normalizedTime(), 1.2f, 1e-5f);
}

TEST_F(AnimatorTest, SkeletonPlayerCompletesAndResets) {
  GameObject* fx = Make("fireworks");
  fx->transform().SetLocalScale({2, 2, 2});
  auto* skel = fx->AddComponent<SkeletonAnimation>();
  skel->AddAnimation(AnimationClip("animation", 0.5f).Scale(0, {1, 1, 1}).Scale(0.5f, {3, 3, 3}));
  EXPECT_TRUE(skel->HasAnimation("animation"));
  EXPECT_FALSE(skel->SetAnimation(1, "animation", false));
  EXPECT_FALSE(skel->SetAnimation(0, "none", false));
  int done = 0;
  ASSERT_TRUE(skel->SetAnimation(0, "animation", false, [&] { ++done; }));
  Run(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(fx->transform().localScale(), Vector3(3, 3, 3));
  EXPECT_FALSE(skel->IsPlaying());
  skel->SetAnimation(0, "animation", true, [&] { ++done; });  // restarts, looping
  Run(1, 1.25f);
  EXPECT_EQ(done, 3);
  EXPECT_TRUE(skel->IsPlaying());
  skel->SetToSetupPose();
  EXPECT_FALSE(skel->IsPlaying());
  EXPECT_EQ(fx->transform().localScale(), Vector3(2, 2, 2));
  Run(10);
  EXPECT_EQ(fx->transform().localScale(), Vector3(2, 2, 2));
}

}  // namespace
