/*
 * Runs one credit's row in the QA panel: taps on the step buttons go out through the info object,
 * and the value comes back by polling it. The two directions are separate, so a tap does not write
 * the new value itself; it appears at the next refresh.
 */
#include "qa/credits_button.h"

#include "engine/awaitables.h"
#include "engine/culture_info.h"
#include "engine/game_object.h"
#include "engine/text_format.h"

namespace Widgets::CreditsButton {

// Call this once per widget, since each call adds listeners to the buttons. Parts that are not
// assigned are skipped.
void CreditsButton::Setup(std::shared_ptr<const QAToolsCreditsButtonInfo> given) {
  info = std::move(given);
  creditId = info->CreditId;
  if (auto* text = creditNameText.Get()) text->SetText(creditId);
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    const int step = static_cast<int>(kSteps[i]);
    // The listener holds a handle, not `this`, so a click that arrives after the widget is
    // destroyed does nothing.
    if (auto* b = minusButton[i].Get()) b->onClick.Add([self = engine::Handle<CreditsButton>(this), step] {
        if (self) self->OnButtonClick(-step);
      });
    if (auto* b = plusButton[i].Get()) b->onClick.Add([self = engine::Handle<CreditsButton>(this), step] {
        if (self) self->OnButtonClick(step);
      });
  }
}

void CreditsButton::OnButtonClick(int value) {
  if (info) info->Invoke(creditId, value);
}

void CreditsButton::UpdateTextValue(double value) {
  if (auto* text = valueText.Get())
    text->SetText(engine::Format(engine::CultureInfo::Invariant(), "{0}", value));
}

engine::Task<void> CreditsButton::PropertyDrawUpdate(std::shared_ptr<const QAToolsCreditsButtonInfo> info,
                                                     engine::Handle<CreditsButton> widget, std::stop_token token) {
  // The handle is tested again after every wait, because the widget may be destroyed meanwhile. A
  // hidden row skips the read but keeps the loop alive, so it resumes when shown.
  while (widget) {
    if (widget->gameObject()->ActiveInHierarchy()) widget->UpdateTextValue(info->GetValue());
    co_await engine::Delay(info->UpdateFrequency, engine::TimeKind::Scaled, token);
  }
}

}  // namespace Widgets::CreditsButton
