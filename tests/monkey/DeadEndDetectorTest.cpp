// The dead-end rules on their own: when the back key is to be tried, and what its answer means.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tools/monkey/DeadEndDetector.h"

namespace {

using Look = DeadEndDetector::Look;

constexpr double kEvery = 0.1;  // seconds between looks

// First time (seconds) a look sequence makes the detector ask for the back key; -1 if never by `until`.
double FirstProbe(DeadEndDetector& d, const std::function<Look(double)>& at, double from, double until) {
  for (int i = 0;; ++i) {
    double t = from + i * kEvery;
    if (t > until + 1e-9) return -1;
    d.Observe(t, at(t));
    if (d.WantsBackProbe(t)) return t;
  }
}

Look Idle() { return {false, false, "", "scene map; popups (empty); input off"}; }

struct Case {
  const char* name;
  std::function<Look(double)> at;
  double probeAt;  // expected first request of the back key
};

TEST(DeadEndDetector, AsksForTheBackKeyWhenNothingHappensFor20sOrBusyFor60s) {
  const Case cases[] = {
      {"nothing to do", [](double) { return Idle(); }, 20},
      {"a button until 15 s",
       [](double t) {
         Look l = Idle();
         l.elementAccepts = t < 15;
         return l;
       },
       35},
      {"the power stick until 7 s",
       [](double t) {
         Look l = Idle();
         l.tableAccepts = t < 7;
         return l;
       },
       27},
      {"a popup closes at 10 s",
       [](double t) {
         Look l = Idle();
         if (t < 10) l.screen = "scene map; popups MenuPlay; input off";
         return l;
       },
       30},
      {"a loading popup that never closes",
       [](double) {
         Look l = Idle();
         l.pending = "scene change";
         return l;
       },
       60},
      {"something starting and stopping forever",
       [](double t) {
         Look l = Idle();
         if (static_cast<int>(t * 10) % 7 < 3) l.pending = "balls rolling";
         return l;
       },
       60},
      {"a load that ends at 30 s",
       [](double t) {
         Look l = Idle();
         if (t < 30) l.pending = "scene load";
         return l;
       },
       50},
  };
  for (const Case& c : cases) {
    DeadEndDetector d(0);
    double probe = FirstProbe(d, c.at, 0, 100);
    EXPECT_NEAR(probe, c.probeAt, kEvery + 1e-6) << c.name;
    EXPECT_FALSE(d.deadEnd()) << c.name;
  }
}

TEST(DeadEndDetector, TheBackKeyDecides) {
  DeadEndDetector d(0);
  ASSERT_NEAR(FirstProbe(
                  d, [](double) { return Idle(); }, 0, 100),
              20, kEvery + 1e-6);
  // The back key opened something: another 20 s of nothing before the next try.
  d.BackProbed(20, true);
  EXPECT_FALSE(d.deadEnd());
  EXPECT_FALSE(d.WantsBackProbe(20));
  ASSERT_NEAR(FirstProbe(
                  d, [](double) { return Idle(); }, 20.1, 100),
              40, kEvery + 1e-6);
  d.BackProbed(40, false);
  EXPECT_TRUE(d.deadEnd());
  EXPECT_NE(d.reason().find("20 s"), std::string::npos) << d.reason();
  EXPECT_FALSE(d.WantsBackProbe(41));  // reported once

  DeadEndDetector busy(0);
  auto loading = [](double) {
    Look l = Idle();
    l.pending = "scene change";
    return l;
  };
  ASSERT_NEAR(FirstProbe(busy, loading, 0, 100), 60, kEvery + 1e-6);
  busy.BackProbed(60, false);
  EXPECT_TRUE(busy.deadEnd());
  EXPECT_NE(busy.reason().find("busy (scene change)"), std::string::npos) << busy.reason();

  d.Reset(50);
  EXPECT_FALSE(d.deadEnd());
  EXPECT_FALSE(d.WantsBackProbe(69.9));
}

}  // namespace
