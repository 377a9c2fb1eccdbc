#include "hud/linear_float_roller.h"

#include <algorithm>

LinearFloatRoller::LinearFloatRoller(float maxResponseTime, float currencyChangeVelocity)
    : maxResponseTime(maxResponseTime), currencyChangeVelocity(currencyChangeVelocity) {}

void LinearFloatRoller::SetTargetValue(double value) {
  // std::min keeps the maximum when the quotient is NaN (no velocity, no gap), and an endless
  // time from a zero velocity is capped too, so a bad velocity never stalls the roller.
  responseTime = std::min(maxResponseTime, (value - currentDisplayedValue) / currencyChangeVelocity);
  currentTimeInResponse = 0;
  targetValue = value;
}

void LinearFloatRoller::Update(double dt) {
  const double t = currentTimeInResponse + dt;
  if (responseTime <= t) {
    currentDisplayedValue = targetValue;
    currentTimeInResponse = responseTime;
    return;
  }
  currentDisplayedValue += (targetValue - currentDisplayedValue) * dt / (responseTime - currentTimeInResponse);
  currentTimeInResponse = t;
}

void LinearFloatRoller::SetValueNoAnim(double value) {
  currentDisplayedValue = value;
  targetValue = value;
  responseTime = 0;
  currentTimeInResponse = 0;
}
