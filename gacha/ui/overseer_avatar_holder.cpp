#include "gacha/ui/overseer_avatar_holder.h"

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace Plumvale2::Gacha::UI {

void OverseerAvatarHolder::OverseerInfoObjectUpdated() {
  // The old children are listed and destroyed before the new avatar is instantiated, so the new
  // copy is never among those removed.
  auto children = gameObject()->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Object::Destroy(*it);
  engine::Templates::Instantiate(Info()->Config().Avatar, gameObject());
}

}  // namespace Plumvale2::Gacha::UI
