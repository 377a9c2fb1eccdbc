/*
 * Turns each overseer's configuration into engine templates, so that pictures can be created by
 * name. The builders run later, at instantiation, and carry their own copy of the sprite name.
 */
#include "overseers/ui/overseer_picture_templates.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/templates.h"
#include "overseers/ui/overseer_card_image.h"

namespace Plumvale2::OverseerService::UI {

namespace {

// Full-range anchors with a zero size delta make the picture fill its root at whatever size that
// has. It takes no raycasts, so touches reach what lies behind.
engine::Image* StretchedPortrait(engine::GameObject& root, const std::string& sprite) {
  auto* rt = engine::RectTransform::Of(&root);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  auto* image = root.AddComponent<engine::Image>();
  image->SetSprite({sprite});
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

void OverseerPictureTemplates::Register(const IOverseerCollection& collection) {
  for (const auto& [id, info] : collection) {
    const OverseerConfig& config = info->Config();
    // A copy, since the builders can run after this loop's references are gone.
    const std::string portrait = config.InGameSprite;
    if (!config.CardImagePrefab.empty())
      engine::Templates::Register(config.CardImagePrefab, [portrait](engine::GameObject& root) {
        auto* image = StretchedPortrait(root, portrait);
        root.AddComponent<OverseerCardImage>(root.AddComponent<engine::Animator>(), image);
      });
    // An empty name registers nothing, for either picture.
    if (!config.Avatar.empty())
      engine::Templates::Register(config.Avatar,
                                  [portrait](engine::GameObject& root) { StretchedPortrait(root, portrait); });
  }
}

}  // namespace Plumvale2::OverseerService::UI
