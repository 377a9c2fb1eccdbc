#pragma once

#include "hud/i_step_float_roller.h"

namespace FeedbackValueEffect {

// Each performed step closes an equal share of the remaining gap at the next update, so the
// last announced step lands on the target. With no steps outstanding an update lands at once.
class StepFloatRoller final : public IStepFloatRoller {
 public:
  double CurrentDisplayedValue() const override { return currentDisplayedValue; }
  void SetCurrentDisplayedValue(double value) { currentDisplayedValue = value; }
  double TargetValue() const override { return targetValue; }
  void SetTargetValue(double value) override { targetValue = value; }
  // Steps announced and not yet consumed by an update.
  int StepAmount() const { return stepAmount; }
  void SetStepAmount(int value) { stepAmount = value; }

  void AddSteps(int steps) override { stepAmount += steps; }
  // One more step than announced is an error, logged and ignored.
  void PerformStep() override;
  void Update(double dt) override;
  void SetValueNoAnim(double value) override;

 private:
  double currentDisplayedValue = 0;
  double targetValue = 0;
  int stepAmount = 0;
  int performedSteps = 0;  // since the last update
};

}  // namespace FeedbackValueEffect
