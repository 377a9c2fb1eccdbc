/*
 * Checks curve values between, on and outside the keys for each tangent mode, and that keys stay
 * sorted and unique by time.
 */
#include "engine/animation_curve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondTheKeys) {
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
  };
  AnimationCurve threeSmooth;
  threeSmooth.AddKey(0, 0);
  threeSmooth.AddKey(1, 1);
  threeSmooth.AddKey(2, 2);
  AnimationCurve peak;
  peak.AddKey(0, 0);
  peak.AddKey(1, 1);
  peak.AddKey(2, 0);
  // Halfway up threeSmooth's first segment a flat start and an arriving slope of 1 give 0.5 -
  // 0.125 = 0.375. Beside the peak both ends are flat, so 0.9 gives 3 * 0.81 - 2 * 0.729 = 0.972.
  const Case cases[] = {
      {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {"linear before", AnimationCurve::Linear(1, 3, 2, 10), 0, 3},
      {"linear after", AnimationCurve::Linear(1, 3, 2, 10), 5, 10},
      {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},  // flat ends: smoothstep
      {"constant steps", AnimationCurve::Constant(0, 1, 4), 0.7f, 4},
      // The middle key takes the slope of its neighbours; the ends are flat.
      {"smooth, first half", threeSmooth, 0.5f, 0.375f},
      {"smooth, middle key", threeSmooth, 1.0f, 1.0f},
      {"smooth, second half", threeSmooth, 1.5f, 1.625f},
      {"a peak does not overshoot", peak, 1.0f, 1.0f},
      {"beside the peak", peak, 0.9f, 0.972f},
      {"no keys", AnimationCurve(), 3, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4) << c.what;
}

TEST(AnimationCurveTest, KeysStaySortedAndSameTimeReplaces) {
  AnimationCurve curve;
  curve.AddKey(2, 20, TangentMode::Linear);
  curve.AddKey(0, 0, TangentMode::Linear);
  EXPECT_EQ(curve.AddKey(1, 5, TangentMode::Linear), 1u);
  // The same time gives the same index, and the value 5 is replaced by 10.
  EXPECT_EQ(curve.AddKey(1, 10, TangentMode::Linear), 1u);
  ASSERT_EQ(curve.Length(), 3u);
  EXPECT_FLOAT_EQ(curve.StartTime(), 0);
  EXPECT_FLOAT_EQ(curve.EndTime(), 2);
  // Halfway from 0 to 10; the replaced value would have given 2.5.
  EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-4);
  EXPECT_NEAR(curve.Evaluate(1.5f), 15, 1e-4);
}

TEST(AnimationCurveTest, ConstantKeysHoldUntilTheNextKey) {
  AnimationCurve curve;
  curve.AddKey(0, 1, TangentMode::Constant);
  curve.AddKey(0.5f, 0, TangentMode::Constant);
  curve.AddKey(1, 1, TangentMode::Constant);
  // The earlier value holds right up to the next key's time, and the new one applies exactly on
  // it.
  EXPECT_EQ(curve.Evaluate(0.49f), 1);
  EXPECT_EQ(curve.Evaluate(0.5f), 0);
  EXPECT_EQ(curve.Evaluate(0.99f), 0);
  EXPECT_EQ(curve.Evaluate(1), 1);
}

// Keys written as four values keep the default mode Free, so adding them leaves their slopes
// alone.
TEST(AnimationCurveTest, FreeTangentsAreUsedAsGiven) {
  // Slope 2 leaving 0 and arriving at 1: the cubic is y = 2t - 3t^2 + 2t^3.
  const AnimationCurve curve{{0, 0, 0, 2}, {1, 1, 2, 0}};
  // 0.5 - 0.1875 + 0.03125 = 0.34375.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.34375f, 1e-5);
}

}  // namespace
}  // namespace engine
