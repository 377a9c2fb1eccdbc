#include "hud/composite_step_linear_float_roller.h"

#include <gtest/gtest.h>

namespace FeedbackValueEffect {
namespace {

// 0.8 s at most, 125 per second: the particle effect's defaults.
TEST(CompositeStepLinearFloatRollerTest, AStepMovesTheShownNumberInTheSameUpdate) {
  CompositeStepLinearFloatRoller roller(0.8f, 125);
  roller.AddSteps(3);
  roller.SetTargetValue(75);
  EXPECT_EQ(roller.TargetValue(), 75);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 0);

  roller.PerformStep();
  roller.Update(0.1);
  // The step roller went first (stepped value 25, 0.2 s away), then the linear moved 0.1 s.
  EXPECT_DOUBLE_EQ(roller.StepRoller().CurrentDisplayedValue(), 25);
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 12.5);
  roller.Update(0.1);
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 25);
  roller.Update(0.1);  // no new step: the number waits
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 25);

  roller.PerformStep();
  roller.PerformStep();
  roller.Update(0.2);  // the rest of the gap, 50, is 0.4 s away
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 50);
  roller.Update(0.2);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 75);
}

TEST(CompositeStepLinearFloatRollerTest, SetValueNoAnimPutsBothRollersAtRest) {
  CompositeStepLinearFloatRoller roller(0.8f, 125);
  roller.AddSteps(1);
  roller.SetTargetValue(100);
  roller.PerformStep();
  roller.Update(0.1);
  roller.SetValueNoAnim(30);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 30);
  EXPECT_EQ(roller.TargetValue(), 30);
  roller.Update(1);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 30);
}

}  // namespace
}  // namespace FeedbackValueEffect
