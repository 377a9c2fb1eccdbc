#pragma once

#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// Replaces whatever it holds by a new copy of the overseer's avatar.
class OverseerAvatarHolder final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  using OverseerInfoObjectWatcher::OverseerInfoObjectWatcher;

 protected:
  void OverseerInfoObjectUpdated() override;
};

}  // namespace Plumvale2::Gacha::UI
