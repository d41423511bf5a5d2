// Easing curves: exact endpoints for every ease and known values inside.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both sweeps below loop over this list, so an ease missing from it gets no endpoint or range
// check.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // These four use exact equality, not a tolerance. Times outside 0 to 1 clamp: -0.5 gives the
    // value at 0, and 3 the value at 1.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 3.0f), 1.0f);
    // Continuous near both ends (Expo's standard form jumps by 2^-10 at the very ends).
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 2e-3f);
    // The tolerance has to cover the steepest ends. The Circ curves follow a square root there, so
    // a step of 1e-6 in time moves the value by about sqrt(2e-6) = 0.0014, just under 2e-3.
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 2e-3f);
    // Symmetric curves pass the middle at one half.
    if (EaseName(e).starts_with("InOut")) {
      EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
    }
  }
}

// Out curves mirror In curves as Out(t) = 1 - In(1 - t), which ties the rows together: InBounce
// 0.234375 = 1 - 0.765625, and InElastic at 0.9 is 1 - 1.25 = -0.25.
TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float want;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::OutCirc, 0.5f, 0.86602540f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InElastic, 0.9f, -0.25f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
  for (Ease e : kAll) {
    // Starting from the nominal range means that a curve which stays inside leaves lo at 0 and hi
    // at 1.
    float lo = 0, hi = 1;
    for (int i = 0; i <= 1000; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    std::string_view n = EaseName(e);
    bool overshoots = n.ends_with("Back") || n.ends_with("Elastic");
    if (overshoots) {
      // Either side is enough, because InBack only dips below 0 while OutBack only rises above 1.
      EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << n;
    } else {
      EXPECT_TRUE(lo >= -1e-6f && hi <= 1 + 1e-6f) << n << " " << lo << " " << hi;
    }
  }
}

}  // namespace
