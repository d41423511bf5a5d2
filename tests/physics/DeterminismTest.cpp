// The same break twice gives the same state, bit for bit, and a pinned one.
#include <gtest/gtest.h>

#include <cstdio>

#include "BreakScene.h"

namespace physics_test {
namespace {

struct BreakResult {
  uint64_t hash;
  int steps, potted, contacts;
};

BreakResult PlayBreak() {
  BreakScene scene;
  scene.Play(3000);
  return {scene.Hash(), scene.steps, scene.potted, scene.contacts};
}

TEST(PhysicsDeterminism, TheSameBreakTwiceGivesTheSameState) {
  BreakResult a = PlayBreak();
  BreakResult b = PlayBreak();
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_LT(a.steps, 3000) << "the balls never came to rest";
  EXPECT_GT(a.contacts, 30);
}

// A change here means the simulation changed (Bullet, compiler flags or this layer): look at why,
// then update the value.
TEST(PhysicsDeterminism, BreakHashIsPinned) {
  BreakResult r = PlayBreak();
  std::printf("break: hash 0x%016llx, %d steps, %d potted, %d contacts\n", static_cast<unsigned long long>(r.hash),
              r.steps, r.potted, r.contacts);
  EXPECT_EQ(r.hash, 0x787e388a893021e2ull);  // the solver stops once its impulses settle
}

}  // namespace
}  // namespace physics_test
