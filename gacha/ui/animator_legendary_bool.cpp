/*
 * Sets or clears an animator flag by the bound overseer's rarity, doing nothing when the handle
 * yields no animator.
 */
#include "gacha/ui/animator_legendary_bool.h"

#include "overseers/overseer_rarity.h"

namespace Plumvale2::Gacha::UI {

void AnimatorLegendaryBool::OverseerInfoObjectUpdated() {
  if (auto* a = animator.Get()) a->SetBool("Legendary", Info()->Rarity() == OverseerService::OverseerRarity::kLegendary);
}

}  // namespace Plumvale2::Gacha::UI
