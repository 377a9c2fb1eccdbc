/*
 * Ties an overseer holder to an animator: the base watcher supplies the overseer, and the override
 * passes its rarity on as a bool.
 */
#pragma once

#include "engine/animator.h"
#include "engine/handle.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// The animator bool "Legendary": the overseer is legendary.
class AnimatorLegendaryBool final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  AnimatorLegendaryBool(OverseerService::UI::OverseerInfoObject* holder, engine::Animator* animator)
      : OverseerInfoObjectWatcher(holder), animator(animator) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  // Get() may return null, so test it before use.
  engine::Handle<engine::Animator> animator;
};

}  // namespace Plumvale2::Gacha::UI
