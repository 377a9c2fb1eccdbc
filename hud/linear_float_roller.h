#pragma once

#include "hud/i_float_roller.h"

// Moves the displayed value in a straight line to the target: a move of d units takes
// d / velocity seconds, at most the maximum response time. A target below the displayed value
// shows at the next update.
class LinearFloatRoller final : public IFloatRoller {
 public:
  LinearFloatRoller(float maxResponseTime, float currencyChangeVelocity);

  double CurrentDisplayedValue() const override { return currentDisplayedValue; }
  void SetTargetValue(double value) override;
  double TargetValue() const override { return targetValue; }
  void Update(double dt) override;
  void SetValueNoAnim(double value) override;

  double MaxResponseTime() const { return maxResponseTime; }
  double CurrencyChangeVelocity() const { return currencyChangeVelocity; }
  // Length of the current move, and how far into it the roller is.
  double ResponseTime() const { return responseTime; }
  double CurrentTimeInResponse() const { return currentTimeInResponse; }

 private:
  const double maxResponseTime;
  const double currencyChangeVelocity;  // units per second
  double responseTime = 0;
  double currentTimeInResponse = 0;
  double currentDisplayedValue = 0;
  double targetValue = 0;
};
