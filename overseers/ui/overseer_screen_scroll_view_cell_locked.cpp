/*
 * Fills a locked card from the collection: the record gives the picture prefab and the rarity, and
 * nothing is subscribed, so later changes show only after another SetOverseer call.
 */
#include "overseers/ui/overseer_screen_scroll_view_cell_locked.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "overseers/overseer_rarity.h"
#include "overseers/ui/overseer_card_image.h"

namespace Plumvale2::OverseerService::UI {

void OverseerScreenScrollViewCellLocked::SetOverseer(const std::string& id) {
  auto info = collection ? (*collection)[id] : nullptr;
  if (!info) {
    engine::Log::Error("OverseerScreenScrollViewCellLocked: there is no overseer \"" + id + "\".");
    return;
  }
  // Stored only after the lookup succeeds, so GetOverseerId keeps naming the overseer last found.
  overseerId = id;
  if (auto* animator = CardStateAnimator.Get()) animator->SetTrigger("Locked");
  // Declared outside the holder's block so that SetLocked can run on it after the rarity check; it
  // stays null without a holder.
  engine::GameObject* picture = nullptr;
  if (engine::GameObject* holder = overseerImageHolder.Get()) {
    if (holder->ChildCount() > 0) engine::Object::Destroy(holder->GetChild(0));
    picture = engine::Templates::Instantiate(info->Config().CardImagePrefab, holder);
  }
  if (!OverseerRarity::IsKnown(info->Rarity()))
    throw std::out_of_range("overseerInfo: overseer rarity is not one of the valid values");
  if (auto* animator = CardStateAnimator.Get())
    animator->SetBool("Legendary", info->Rarity() == OverseerRarity::kLegendary);
  if (picture)
    if (auto* image = picture->GetComponent<OverseerCardImage>()) image->SetLocked();
}

}  // namespace Plumvale2::OverseerService::UI
