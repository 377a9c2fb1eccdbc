/*
 * Passes the overseer's id to the card before triggering its state; a destroyed card is skipped.
 */
#include "gacha/ui/overseer_card_gacha_screen.h"

namespace Plumvale2::Gacha::UI {

void OverseerCardGachaScreen::OverseerInfoObjectUpdated() {
  auto* card = overseerCard.Get();
  if (!card) return;
  card->SetOverseer(Info()->Id());
  if (auto* state = card->CardStateAnimator()) state->SetTrigger("Gacha");
}

}  // namespace Plumvale2::Gacha::UI
