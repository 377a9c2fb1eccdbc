/*
 * Ties one image to the shared overseer holder, whose updates arrive through the watcher base
 * class.
 */
#pragma once

#include "engine/handle.h"
#include "engine/image.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// Shows the overseer's flat picture (InGameSprite).
class OverseerImageSprite final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  OverseerImageSprite(OverseerService::UI::OverseerInfoObject* holder, engine::Image* overseerImage)
      : OverseerInfoObjectWatcher(holder), overseerImage(overseerImage) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  // Held by handle, so an image destroyed before this watcher reads as null.
  engine::Handle<engine::Image> overseerImage;
};

}  // namespace Plumvale2::Gacha::UI
