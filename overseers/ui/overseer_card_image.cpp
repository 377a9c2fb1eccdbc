/*
 * Switches a card picture between locked and unlocked with an animator trigger and a portrait
 * tint, each skipped on its own when its handle gives null.
 */
#include "overseers/ui/overseer_card_image.h"

namespace Plumvale2::OverseerService::UI {

namespace {
constexpr engine::Color kLockedTint{0.25f, 0.25f, 0.25f, 1};
}

void OverseerCardImage::SetLocked() {
  if (auto* a = animator.Get()) a->SetTrigger("Locked");
  if (auto* p = portrait.Get()) p->SetTint(kLockedTint);
}

void OverseerCardImage::SetUnlocked() {
  if (auto* a = animator.Get()) a->SetTrigger("Unlocked");
  if (auto* p = portrait.Get()) p->SetTint(engine::Color::White());
}

}  // namespace Plumvale2::OverseerService::UI
