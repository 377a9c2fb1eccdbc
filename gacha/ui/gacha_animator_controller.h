#pragma once

#include "engine/animator.h"
#include "engine/handle.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// Starts the cut-scene ("play") once the overseer is bound; a tap on the screen ("Click") moves
// it on to the reveal.
class GachaAnimatorController final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  GachaAnimatorController(OverseerService::UI::OverseerInfoObject* holder, engine::Animator* animator)
      : OverseerInfoObjectWatcher(holder), animator(animator) {}

  void ScreenClick();

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<engine::Animator> animator;
};

}  // namespace Plumvale2::Gacha::UI
