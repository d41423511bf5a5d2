/*
 * Advances particle systems by whole engine frames or by direct Simulate calls and checks counts,
 * lifetimes, motion and use of random numbers. Most tests start from a stopped system whose only
 * source is one burst, so the expected counts are exact. The determinism test instead builds
 * engines of its own from chosen seeds and compares the particles they end with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public rendertest::EngineFixture {
 protected:
  // Returns a cleared system at (1, 2, 0) that emits 20 particles at time 0 and nothing else, as
  // the rate is zero. The stop comes before the settings, so no particle made with the defaults is
  // left to disturb the counts.
  ParticleSystem* Make(bool play = false) {
    auto* go = GameObject::Create("fx");
    go->transform().SetPosition({1, 2, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);  // it played on awake with the defaults
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->startLifetime = MinMax(0.5f, 1.0f);
    ps->startSpeed = MinMax(1, 3);
    ps->startSize = MinMax(0.1f, 0.3f);
    ps->bursts = {{0, 20}};
    if (play) ps->Play();
    return ps;
  }
};

// The engine is local and ends with the call, so the particles are handed back in a vector of
// their own rather than through the system.
std::vector<Particle> RunSystem(uint64_t seed, int frames) {
  EngineConfig cfg;
  cfg.seed = seed;
  Engine e(cfg);
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 30;
  ps->startLifetime = MinMax(0.5f, 2);
  ps->startSpeed = MinMax(1, 4);
  ps->gravityModifier = 0.5f;
  ps->bursts = {{0.1f, 5, 3, 0.2f, 0.5f}};
  ps->Play();
  e.RunFrames(frames, 1.0f / 60);
  std::vector<Particle> out;
  ps->GetParticles(out);
  return out;
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
  // GameObject::Create takes no engine argument, so the fixture's engine is dropped before others
  // are made.
  engine_.reset();
  auto a = RunSystem(42, 50), b = RunSystem(42, 50), c = RunSystem(43, 50);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
  }
  // A different count already proves the point. The loop runs only when the counts are equal,
  // which keeps c[i] in range.
  bool differs = a.size() != c.size();
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].position == c[i].position);
  EXPECT_TRUE(differs);

  // Playing particles does not draw from the engine's random stream.
  Engine e1(EngineConfig{.seed = 5});
  auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
  ps->bursts = {{0, 50}};
  e1.RunFrames(10, 1.0f / 60);
  uint64_t afterParticles = e1.random().Next();
  RandomSource fresh(5);
  // If the ten frames had drawn even one number from the engine's stream, its next value would not
  // be the first value of a new source with the same seed.
  EXPECT_EQ(afterParticles, fresh.Next());
}

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheSystemStops) {
  ParticleSystem* ps = Make(true);
  eng().Frame(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPlaying());
  std::vector<Particle> live;
  ps->GetParticles(live);
  for (const Particle& p : live) {
    EXPECT_GE(p.startLifetime, 0.5f);
    EXPECT_LE(p.startLifetime, 1.0f);
    float speed = p.velocity.magnitude();
    // The slack absorbs rounding in the magnitude of a scaled direction.
    EXPECT_GE(speed, 1 - 1e-4f);
    EXPECT_LE(speed, 3 + 1e-4f);
  }
  // All dead after the longest lifetime; the non-looping system then stops by itself.
  for (int i = 0; i < 70; ++i) eng().Frame(1.0f / 60);
  // 71 frames make about 1.18 s, past both the 1 s duration and the longest lifetime of 1 s.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StartDelayRateAndLoop) {
  ParticleSystem* ps = Make();
  ps->bursts.clear();
  ps->rateOverTime = 10;
  ps->startDelay = 0.5f;
  ps->loop = true;
  // Far longer than the test runs, so no particle dies and the count equals the number emitted.
  ps->startLifetime = 100;
  ps->Play();
  ps->Simulate(0.49f);
  EXPECT_EQ(ps->particleCount(), 0);
  // Time left over from the delay must count: 0.01 s completes the 0.5 s, and the remaining 1.0 s
  // emits 10.
  ps->Simulate(0.01f + 1.0f);  // the delay ends, then one second at 10 per second
  EXPECT_EQ(ps->particleCount(), 10);
  // Two more seconds go beyond the 1 s duration, so the 20 extra particles appear only if the
  // system loops.
  ps->Simulate(2.0f);  // looping keeps emitting
  EXPECT_EQ(ps->particleCount(), 30);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->particleCount(), 30);  // live ones stay after a stop
  ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, SetParticlesReplacesLiveOnesAndMovesThemWithVelocity) {
  ParticleSystem* ps = Make(true);
  eng().Frame(1.0f / 60);
  std::vector<Particle> live;
  ASSERT_EQ(ps->GetParticles(live), 20);
  live.resize(3);
  live[0].position = {0, 0, 0};
  live[0].velocity = {2, 0, 0};
  live[0].remainingLifetime = 1;
  live[1].remainingLifetime = 0;  // removed
  ps->SetParticles(live);
  ASSERT_EQ(ps->particleCount(), 2);
  // 2 units per second for 0.25 s moves x from 0 to 0.5, although the object itself stands at x =
  // 1.
  ps->Simulate(0.25f);
  ps->GetParticles(live);
  EXPECT_NEAR(live[0].position.x, 0.5f, 1e-5f);  // local space: relative to the system's origin
  EXPECT_NEAR(live[0].remainingLifetime, 0.75f, 1e-5f);
}

TEST_F(ParticleTest, PauseFreezesAndWorldSpaceEmitsAtTheTransform) {
  ParticleSystem* ps = Make();
  ps->simulationSpace = ParticleSimulationSpace::World;
  // A point shape and zero speed leave the transform's position as the only influence on where
  // particles appear.
  ps->shape = ParticleShape::Point;
  ps->startSpeed = 0;
  ps->Play();
  ps->Simulate(0.01f);
  std::vector<Particle> live;
  ps->GetParticles(live);
  ASSERT_FALSE(live.empty());
  EXPECT_NEAR(live[0].position.x, 1, 1e-5f);
  EXPECT_NEAR(live[0].position.y, 2, 1e-5f);
  ps->Pause();
  float before = live[0].remainingLifetime;
  ps->Simulate(0.3f);
  ps->GetParticles(live);
  EXPECT_EQ(live[0].remainingLifetime, before);
  ps->Play();  // resumes
  ps->Simulate(0.1f);
  ps->GetParticles(live);
  // Only the 0.1 s after resuming is taken off; the 0.3 s simulated while paused must leave no
  // trace.
  EXPECT_NEAR(live[0].remainingLifetime, before - 0.1f, 1e-5f);
}

}  // namespace
