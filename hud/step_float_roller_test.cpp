/*
 * Checks the displayed value and the steps left as announcements, steps and updates interleave,
 * with no steps outstanding, and with one step too many.
 */
#include "hud/step_float_roller.h"

#include <gtest/gtest.h>

#include "engine/log_capture.h"

namespace FeedbackValueEffect {
namespace {

TEST(StepFloatRollerTest, EachPerformedStepClosesAnEqualShareOfTheRemainingGap) {
  StepFloatRoller roller;
  roller.AddSteps(3);
  roller.SetTargetValue(75);

  roller.Update(0.1);  // no step performed: stays
  EXPECT_EQ(roller.CurrentDisplayedValue(), 0);
  roller.PerformStep();
  // One of 3 steps closes a third of the gap of 75, which leaves 2 steps for the remaining 50.
  roller.Update(0.1);
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 25);
  EXPECT_EQ(roller.StepAmount(), 2);

  // Two steps before one update: both shares at once, and the last lands on the target.
  roller.PerformStep();
  roller.PerformStep();
  // Two of 2 steps assigns the target instead of adding a share, so the value can be compared
  // exactly.
  roller.Update(0.1);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 75);
  EXPECT_EQ(roller.StepAmount(), 0);

  // Steps added while rolling share the new gap.
  roller.AddSteps(2);
  roller.SetTargetValue(175);
  roller.PerformStep();
  // The gap is now 100 and 1 of 2 steps is performed: 75 + 50 = 125.
  roller.Update(0.1);
  EXPECT_DOUBLE_EQ(roller.CurrentDisplayedValue(), 125);
}

TEST(StepFloatRollerTest, WithNoStepsOutstandingAnUpdateLandsOnTheTarget) {
  StepFloatRoller roller;
  roller.SetTargetValue(40);
  roller.Update(0);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 40);
}

TEST(StepFloatRollerTest, AStepBeyondThoseAnnouncedIsLoggedAndIgnored) {
  engine::LogCapture log;
  StepFloatRoller roller;
  roller.AddSteps(2);
  roller.SetTargetValue(100);
  roller.PerformStep();
  roller.PerformStep();
  // Returns before counting, so the update below still sees 2 of 2 steps and lands on 100.
  roller.PerformStep();
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "StepFloatRoller Error: trying to perform more steps in count then defined"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  roller.Update(0.1);
  EXPECT_EQ(roller.CurrentDisplayedValue(), 100);
  EXPECT_EQ(roller.StepAmount(), 0);
}

}  // namespace
}  // namespace FeedbackValueEffect
