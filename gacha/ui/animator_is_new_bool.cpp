/*
 * Sets an animator flag on overseer updates, so a second token or another level turns it off
 * again.
 */
#include "gacha/ui/animator_is_new_bool.h"

namespace Plumvale2::Gacha::UI {

bool AnimatorIsNewBool::IsNew(const OverseerService::OverseerInfo& overseer) {
  return overseer.Level() == 1 && overseer.TokenCount() == 1;
}

void AnimatorIsNewBool::OverseerInfoObjectUpdated() {
  if (auto* a = animator.Get()) a->SetBool("IsNew", IsNew(*Info()));
}

}  // namespace Plumvale2::Gacha::UI
