#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/vector.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/ui/overseer_screen_scroll_view_cell.h"

namespace Plumvale2::OverseerService::UI {

// Builds an unlocked overseer's card under `parent`, its parts named after `name`: "<name>"
// (frame), "<name>Picture", "<name>Name", "<name>Level", "<name>Tokens", "<name>Stars".
class OverseerCardBuilder {
 public:
  OverseerCardBuilder() = delete;

  // Lets a list add its own parts (an outline, a tag) to the card and its wiring before the card
  // component is made.
  using ExtraWiring = std::function<void(engine::GameObject* card, OverseerScreenScrollViewCell::Wiring& wiring)>;

  // `scale` sizes the whole card (1: 400 x 520).
  static OverseerScreenScrollViewCell* Build(engine::GameObject* parent, const std::string& name,
                                             engine::Vector2 position, std::shared_ptr<IOverseerCollection> collection,
                                             float scale = 1, const ExtraWiring& wiring = {});
};

}  // namespace Plumvale2::OverseerService::UI
