#pragma once

#include "overseers/i_overseer_collection.h"

namespace Plumvale2::OverseerService::UI {

// The card picture and the avatar of every overseer as templates named by its configuration
// (CardImagePrefab, Avatar), both drawn from its portrait (InGameSprite). The card picture carries
// OverseerCardImage. Registering again replaces the earlier builders.
class OverseerPictureTemplates {
 public:
  OverseerPictureTemplates() = delete;

  static void Register(const IOverseerCollection& collection);
};

}  // namespace Plumvale2::OverseerService::UI
