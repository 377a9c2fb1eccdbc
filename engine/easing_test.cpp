/*
 * Pins down Easing::Evaluate in three ways: the end points of every ease, known values in between,
 * and the symmetry of the InOut family. The loops label failures with the ease's enum number.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Written out by hand: a new enumerator must be added here too, or the end-point test passes
// without trying it.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,   Ease::InOutSine,  Ease::InQuad,       Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,      Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,       Ease::OutExpo,   Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease ease : kAll) {
    // Prints the position in the enum, counted from 0: a trace of 4 means InQuad.
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-6);
    // Outside [0, 1] (and NaN) the progress is clamped first.
    EXPECT_NEAR(Easing::Evaluate(ease, -2), 0, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(ease, 3), 1, 1e-6);
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // the expected result is 0.
    EXPECT_NEAR(Easing::Evaluate(ease, std::nanf("")), 0, 1e-6);
  }
}

TEST(EasingTest, ValuesBetweenTheEnds) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // In and Out variants mirror each other, so their values at 0.5 add up to 1: InQuad gives 0.5 *
  // 0.5 = 0.25 and OutQuad 0.75, InBounce 0.234375 and OutBounce 0.765625. InOutQuad at 0.25 is 2
  // * 0.25 * 0.25 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots 1
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first bounce touches the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5);
  }
}

// Symmetry means f(t) + f(1 - t) = 1, as with InOutQuad: 0.125 at 0.25 and 0.875 at 0.75. At the
// middle this forces 0.5.
TEST(EasingTest, InOutEasesAreSymmetricAboutTheMiddle) {
  for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                    Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Easing::Evaluate(ease, 0.5f), 0.5f, 1e-5);
    // Samples below the middle are enough, since 1 - t covers the upper half.
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(Easing::Evaluate(ease, t) + Easing::Evaluate(ease, 1 - t), 1.0f, 1e-5);
  }
}

}  // namespace
}  // namespace engine
