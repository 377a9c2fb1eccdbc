/*
 * Shows an overseer's rarity through an animator trigger and a localized text, either of which may
 * be absent.
 */
#include "overseers/ui/overseer_rarity_tag_ui.h"

#include <stdexcept>

#include "overseers/overseer_rarity.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

void OverseerRarityTagUI::Setup(const OverseerInfo& overseer) {
  const std::string& rarity = overseer.Rarity();
  // Checked before anything is touched, so a bad rarity leaves the tag as it was.
  if (!OverseerRarity::IsKnown(rarity))
    throw std::out_of_range("overseerInfo: overseer rarity is not one of the valid values (" + rarity + ")");
  if (auto* a = animator.Get()) a->SetTrigger(rarity);
  if (auto* text = rarityText.Get()) text->SetKey(OverseerRarity::TextKey(rarity));
}

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
