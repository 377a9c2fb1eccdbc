#include "hud/feedback_value_text.h"

#include "engine/log.h"
#include "foundation/currency_abbreviator.h"
#include "foundation/game_services.h"
#include "hud/feedback_value.h"
#include "hud/i_feedback_trigger.h"

namespace FeedbackValueEffect {

void FeedbackValueText::OnEnable() {
  auto trigger = ServiceLocator::GameServices::GetService<IFeedbackTrigger>();
  if (!trigger) {
    engine::Log::Error("[FeedbackValueText] No IFeedbackTrigger to look " + feedbackValueId + " up in");
    return;
  }
  currencyFeedbackObject = trigger->GetFeedbackValue(feedbackValueId);
  if (!currencyFeedbackObject) return;
  // A handle, not `this`: the value outlives every view of it.
  const engine::Handle<FeedbackValueText> self(this);
  listener = currencyFeedbackObject->OnUpdate.Add([self] {
    if (self) self->UpdateDisplay();
  });
  // Changes made while disabled show at once, not only at the next change.
  UpdateDisplay();
}

void FeedbackValueText::Start() { UpdateDisplay(); }

void FeedbackValueText::OnDisable() {
  listener.Reset();
  currencyFeedbackObject.reset();
}

void FeedbackValueText::UpdateDisplay() {
  if (!currencyFeedbackObject || !valueText) return;
  valueText->SetText(Plumvale2::Utils::CurrencyAbbreviator::Abbreviate(currencyFeedbackObject->DisplayedValue()));
}

}  // namespace FeedbackValueEffect
