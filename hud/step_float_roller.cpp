/*
 * Moves a displayed number toward its target: PerformStep only counts, and the next Update spends
 * the counted steps on the gap.
 */
#include "hud/step_float_roller.h"

#include "engine/log.h"

namespace FeedbackValueEffect {

void StepFloatRoller::PerformStep() {
  if (performedSteps >= stepAmount) {
    engine::Log::Error("StepFloatRoller Error: trying to perform more steps in count then defined");
    return;
  }
  ++performedSteps;
}

void StepFloatRoller::Update(double /*dt*/) {
  // Also catches 0 of 0 steps, which would otherwise divide by zero below.
  if (stepAmount == performedSteps) {
    currentDisplayedValue = targetValue;
  } else {
    currentDisplayedValue += (targetValue - currentDisplayedValue) * performedSteps / stepAmount;
  }
  stepAmount -= performedSteps;
  performedSteps = 0;
}

void StepFloatRoller::SetValueNoAnim(double value) {
  currentDisplayedValue = value;
  targetValue = value;
}

}  // namespace FeedbackValueEffect
