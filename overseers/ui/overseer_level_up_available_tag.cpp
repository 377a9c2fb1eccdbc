/*
 * Switches a card's tag object on or off by asking the level-up service about the card's overseer.
 * Credit changes and card updates both end in Refresh, and both subscriptions last from OnEnable
 * to OnDisable.
 */
#include "overseers/ui/overseer_level_up_available_tag.h"

namespace Plumvale2::OverseerService::UI {

OverseerLevelUpAvailableTag::OverseerLevelUpAvailableTag(engine::GameObject* tag, OverseerScreenScrollViewCell* card,
                                                         std::shared_ptr<IOverseerLevelUpService> levelUpService,
                                                         std::shared_ptr<KorvixGames::ICredits> credits)
    : overseerAvailableLevelUpCardElement(tag),
      scrollViewCell(card),
      levelUpService(std::move(levelUpService)),
      credits(std::move(credits)) {}

void OverseerLevelUpAvailableTag::OnEnable() {
  if (credits)
    creditChanged = credits->CreditChangedEvent().Add([this](const std::string&) {
      // Whichever credit changed, the card is asked for its current id, and one without an
      // overseer is skipped.
      if (auto* card = scrollViewCell.Get(); card && !card->GetOverseerId().empty()) Refresh(card->GetOverseerId());
    });
  if (auto* card = scrollViewCell.Get()) {
    cardUpdated = card->OverseerInfoUpdated().Add([this](const std::string& id) { Refresh(id); });
    // Covers a card that got its overseer before this tag was enabled and whose update event has
    // already passed.
    if (!card->GetOverseerId().empty()) Refresh(card->GetOverseerId());
  }
}

void OverseerLevelUpAvailableTag::OnDisable() {
  creditChanged.Reset();
  cardUpdated.Reset();
}

void OverseerLevelUpAvailableTag::Refresh(const std::string& overseerId) {
  // Without a level-up service the tag is hidden.
  if (auto* tag = overseerAvailableLevelUpCardElement.Get())
    tag->SetActive(levelUpService && levelUpService->CanLevelUp(overseerId));
}

}  // namespace Plumvale2::OverseerService::UI
