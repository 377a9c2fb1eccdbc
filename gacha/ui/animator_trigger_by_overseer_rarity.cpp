/*
 * Fires the animator trigger named exactly like the overseer's rarity, so a rarity outside the
 * known ones fires nothing.
 */
#include "gacha/ui/animator_trigger_by_overseer_rarity.h"

#include "overseers/overseer_rarity.h"

namespace Plumvale2::Gacha::UI {

void AnimatorTriggerByOverseerRarity::OverseerInfoObjectUpdated() {
  const std::string& rarity = Info()->Rarity();
  if (!OverseerService::OverseerRarity::IsKnown(rarity)) return;
  if (auto* a = animator.Get()) a->SetTrigger(rarity);
}

}  // namespace Plumvale2::Gacha::UI
