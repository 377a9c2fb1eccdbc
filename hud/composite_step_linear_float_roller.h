#pragma once

#include "hud/i_step_float_roller.h"
#include "hud/linear_float_roller.h"
#include "hud/step_float_roller.h"

namespace FeedbackValueEffect {

// Steps decide where the number is heading; the linear roller moves the shown number there
// smoothly. The target and the steps are the step roller's, the displayed value the linear's.
class CompositeStepLinearFloatRoller final : public IStepFloatRoller {
 public:
  CompositeStepLinearFloatRoller(float maxResponseTime, float currencyChangeVelocity);

  double CurrentDisplayedValue() const override { return linearRoller.CurrentDisplayedValue(); }
  void SetTargetValue(double value) override { stepRoller.SetTargetValue(value); }
  double TargetValue() const override { return stepRoller.TargetValue(); }
  void AddSteps(int steps) override { stepRoller.AddSteps(steps); }
  void PerformStep() override { stepRoller.PerformStep(); }
  // The step roller first, so a step performed since the last update already moves the shown
  // number in this one.
  void Update(double dt) override;
  void SetValueNoAnim(double value) override;

  const StepFloatRoller& StepRoller() const { return stepRoller; }
  const LinearFloatRoller& LinearRoller() const { return linearRoller; }

 private:
  StepFloatRoller stepRoller;
  LinearFloatRoller linearRoller;
};

}  // namespace FeedbackValueEffect
