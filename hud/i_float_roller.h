#pragma once

// Moves a displayed number toward a target over the updates it is given.
class IFloatRoller {
 public:
  virtual ~IFloatRoller() = default;

  virtual double CurrentDisplayedValue() const = 0;
  virtual void SetTargetValue(double value) = 0;
  virtual double TargetValue() const = 0;
  virtual void Update(double dt) = 0;
  // Displayed and target both become `value`, with nothing left to animate.
  virtual void SetValueNoAnim(double value) = 0;
};
