#pragma once

#include <memory>

#include "engine/owned_event.h"
#include "hud/i_float_roller.h"

namespace FeedbackValueEffect {

// A named animated number: the real value it heads for and the value shown now. While an effect
// animates it, it holds that effect's roller.
class FeedbackValue {
 public:
  using OnUpdateDelegate = engine::OwnedEvent<FeedbackValue>;

  explicit FeedbackValue(double initialValue) : displayedValue(initialValue), realValue(initialValue) {}

  double RealValue() const { return realValue; }
  void SetRealValue(double value) { realValue = value; }
  double DisplayedValue() const { return displayedValue; }
  // Invokes OnUpdate when the value changes.
  void SetDisplayedValue(double value);

  // Advances the roller, if any, and takes over its target and displayed value.
  void Update(float dt);

  std::shared_ptr<IFloatRoller> Roller;
  // Whenever the displayed value changes.
  OnUpdateDelegate OnUpdate;

 private:
  double displayedValue;
  double realValue;
};

}  // namespace FeedbackValueEffect
