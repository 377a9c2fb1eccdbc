/*
 * Fires the animator's disabled trigger at start when asked to.
 */
#include "hud/bars/base_button.h"

namespace Plumvale2::Hud {

void BaseButton::Start() {
  if (!StartDisabled) return;
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(Disabled);
}

}  // namespace Plumvale2::Hud
