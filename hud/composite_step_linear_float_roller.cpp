#include "hud/composite_step_linear_float_roller.h"

namespace FeedbackValueEffect {

CompositeStepLinearFloatRoller::CompositeStepLinearFloatRoller(float maxResponseTime, float currencyChangeVelocity)
    : linearRoller(maxResponseTime, currencyChangeVelocity) {}

void CompositeStepLinearFloatRoller::Update(double dt) {
  stepRoller.Update(dt);
  // Only a new stepped value restarts the linear move; an unchanged one must not reset its clock.
  if (stepRoller.CurrentDisplayedValue() != linearRoller.TargetValue())
    linearRoller.SetTargetValue(stepRoller.CurrentDisplayedValue());
  linearRoller.Update(dt);
}

void CompositeStepLinearFloatRoller::SetValueNoAnim(double value) {
  stepRoller.SetValueNoAnim(value);
  linearRoller.SetValueNoAnim(value);
}

}  // namespace FeedbackValueEffect
