#pragma once

#include "engine/handle.h"
#include "engine/text.h"
#include "engine/vector.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// The text colour of each rarity.
struct RarityTextColors {
  engine::Color CommonColor = engine::Color::FromBytes(214, 214, 214);
  engine::Color UncommonColor = engine::Color::FromBytes(110, 210, 110);
  engine::Color RareColor = engine::Color::FromBytes(90, 170, 255);
  engine::Color LegendaryColor = engine::Color::FromBytes(255, 196, 40);
};

// Colours its text by the overseer's rarity; another rarity leaves the colour as it is.
class TextColorByOverseerRarity final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  using Colors = RarityTextColors;


  TextColorByOverseerRarity(OverseerService::UI::OverseerInfoObject* holder, engine::Text* text, Colors colors = {})
      : OverseerInfoObjectWatcher(holder), text(text), colors(colors) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<engine::Text> text;
  Colors colors;
};

}  // namespace Plumvale2::Gacha::UI
