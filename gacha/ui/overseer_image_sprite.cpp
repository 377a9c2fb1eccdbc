/*
 * Sets the image's sprite by the name in the overseer's config.
 */
#include "gacha/ui/overseer_image_sprite.h"

namespace Plumvale2::Gacha::UI {

void OverseerImageSprite::OverseerInfoObjectUpdated() {
  if (auto* image = overseerImage.Get()) image->SetSprite({Info()->Config().InGameSprite});
}

}  // namespace Plumvale2::Gacha::UI
