#include "hud/feedback_value.h"

namespace FeedbackValueEffect {

void FeedbackValue::SetDisplayedValue(double value) {
  if (value == displayedValue) return;
  displayedValue = value;
  OnUpdate.Invoke();
}

void FeedbackValue::Update(float dt) {
  if (!Roller) return;
  // Held for the call: a listener of OnUpdate may clear Roller.
  const std::shared_ptr<IFloatRoller> roller = Roller;
  roller->Update(dt);
  realValue = roller->TargetValue();
  SetDisplayedValue(roller->CurrentDisplayedValue());
}

}  // namespace FeedbackValueEffect
