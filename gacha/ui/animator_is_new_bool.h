#pragma once

#include "engine/animator.h"
#include "engine/handle.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// The animator bool "IsNew": the overseer was just won (level 1 with exactly one token).
class AnimatorIsNewBool final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  AnimatorIsNewBool(OverseerService::UI::OverseerInfoObject* holder, engine::Animator* animator)
      : OverseerInfoObjectWatcher(holder), animator(animator) {}

  static bool IsNew(const OverseerService::OverseerInfo& overseer);

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<engine::Animator> animator;
};

}  // namespace Plumvale2::Gacha::UI
