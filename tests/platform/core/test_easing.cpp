/*
 * Checks the easing curves against a table of expected numbers, then checks the lookup between
 * easings and their names. The table drives the curve test, which samples each row at three inner
 * points, at both ends and just outside the range. The name test walks the enum by index instead,
 * and then covers the two ways a lookup can fail.
 */
#include <gtest/gtest.h>

#include "platform/core/Easing.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

// Reference values from Penner's original (t, b, c, d) equations with b = 0,
// c = 1, d = 1, at t = 0.25, 0.5 and 0.75.
struct EaseCase {
  Ease ease;
  // Not confined to 0..1: the Back and Elastic rows dip below 0 or overshoot 1.
  float at[3];
};

// For example, InQuad at 0.25 is 0.25 * 0.25 = 0.0625, and OutQuad mirrors it: 1 - 0.75 * 0.75 =
// 0.4375.
const EaseCase kCases[] = {
    {Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},
    {Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InElastic, {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, {0.817410f, 1.087697f, 1.064137f}},
    {Ease::InOutBack, {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InBounce, {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, {0.117188f, 0.500000f, 0.882812f}},
};

TEST(Easing, MatchesPennerEquations) {
  // Compares counts only, so each row must name a different easing.
  static_assert(std::size(kCases) == kEaseCount, "every easing has a row");
  for (const auto& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The table is rounded to six decimals, so the match needs a tolerance.
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at[0], 2e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at[1], 2e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at[2], 2e-5f);
    // The ends must be exact: the bare InExpo formula, 2^(10(t - 1)), would give about 0.000977 at
    // 0.
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    // Progress outside 0..1 is clamped, never extrapolated.
    EXPECT_FLOAT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
  }
}

TEST(Easing, NamesRoundTripAndUnknownNameFallsBackToDefault) {
  // Relies on the enum values running from 0 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(TryParseEase(EaseName(e)), e) << EaseName(e);
  }
  // Parsing ignores case here.
  EXPECT_EQ(TryParseEase("inoutsine"), Ease::InOutSine);
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);

  // Must exist before the failing lookup to capture its error.
  LogCapture log;
  EXPECT_EQ(EaseFromName("OutWobble"), kDefaultEase);
  EXPECT_TRUE(log.Contains("OutWobble", LogType::Error));
  // TryParseEase reports failure as an empty optional, leaving the fallback to EaseFromName.
  EXPECT_FALSE(TryParseEase("").has_value());
}

}  // namespace
}  // namespace eng
