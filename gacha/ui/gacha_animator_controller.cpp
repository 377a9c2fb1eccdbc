/*
 * Turns overseer updates and screen taps into animator triggers; every update fires "play", not
 * just the first.
 */
#include "gacha/ui/gacha_animator_controller.h"

namespace Plumvale2::Gacha::UI {

void GachaAnimatorController::OverseerInfoObjectUpdated() {
  if (auto* a = animator.Get()) a->SetTrigger("play");
}

void GachaAnimatorController::ScreenClick() {
  if (auto* a = animator.Get()) a->SetTrigger("Click");
}

}  // namespace Plumvale2::Gacha::UI
