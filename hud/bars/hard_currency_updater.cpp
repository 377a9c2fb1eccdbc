/*
 * Keeps the balance text current: drawn whenever the component is enabled, and again when the
 * credit store reports a change of this credit.
 */
#include "hud/bars/hard_currency_updater.h"

#include "engine/text_format.h"
#include "hud/bars/service_lookup.h"
#include "storage/i_credits.h"

namespace Plumvale2::Hud {

void HardCurrencyUpdater::Awake() {
  credits = LookupService<KorvixGames::ICredits>("HardCurrencyUpdater", "ICredits", "the hard-currency text");
  if (credits) creditChanged = credits->CreditChangedEvent().Add(this, &HardCurrencyUpdater::OnCreditChanged);
}

void HardCurrencyUpdater::OnEnable() { Refresh(); }

void HardCurrencyUpdater::OnDestroy() { creditChanged.Reset(); }

void HardCurrencyUpdater::OnCreditChanged(const std::string& creditId) {
  // Changes of other credits are passed over, as they cannot alter this text.
  if (creditId == CREDIT_NAME) Refresh();
}

void HardCurrencyUpdater::Refresh() {
  engine::Text* text = hcText.Get();
  // Without a text or a store, whatever the label showed stays.
  if (text == nullptr || !credits) return;
  text->SetText(engine::Format("{0}", credits->GetCreditValue(CREDIT_NAME)));
}

}  // namespace Plumvale2::Hud
