/*
 * Binds an image's fill to a feedback value while the component is enabled. OnEnable looks the
 * value up, subscribes to its changes and draws once; OnDisable drops both the subscription and
 * the value.
 */
#include "hud/feedback_value_slider.h"

#include "engine/log.h"
#include "foundation/game_services.h"
#include "hud/feedback_value.h"
#include "hud/i_feedback_trigger.h"

void FeedbackValueSlider::OnEnable() {
  auto trigger = ServiceLocator::GameServices::GetService<FeedbackValueEffect::IFeedbackTrigger>();
  if (!trigger) {
    engine::Log::Error("[FeedbackValueSlider] No IFeedbackTrigger to look " + valueId + " up in");
    return;
  }
  currencyFeedbackObject = trigger->GetFeedbackValue(valueId);
  if (!currencyFeedbackObject) return;
  // A handle, not `this`: the value outlives every view of it.
  const engine::Handle<FeedbackValueSlider> self(this);
  listener = currencyFeedbackObject->OnUpdate.Add([self] {
    if (self) self->UpdateDisplay();
  });
  // OnUpdate fires only on a change, so without this call the bar would keep its old fill until
  // the next one.
  UpdateDisplay();
}

void FeedbackValueSlider::OnDisable() {
  listener.Reset();
  currencyFeedbackObject.reset();
}

void FeedbackValueSlider::UpdateDisplay() {
  // The number goes to the image as it is, with no scaling here.
  if (currencyFeedbackObject && imageFill) imageFill->SetFillAmount(static_cast<float>(currencyFeedbackObject->DisplayedValue()));
}
