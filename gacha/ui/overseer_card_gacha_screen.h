#pragma once

#include "engine/handle.h"
#include "overseers/ui/overseer_info_object_watcher.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"

namespace Plumvale2::Gacha::UI {

// Shows the drawn overseer on a card in its cut-scene state ("Gacha").
class OverseerCardGachaScreen final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  OverseerCardGachaScreen(OverseerService::UI::OverseerInfoObject* holder,
                          OverseerService::UI::OverseerScreenScrollViewCell* overseerCard)
      : OverseerInfoObjectWatcher(holder), overseerCard(overseerCard) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<OverseerService::UI::OverseerScreenScrollViewCell> overseerCard;
};

}  // namespace Plumvale2::Gacha::UI
