/*
 * Colours a text by matching the overseer's rarity against the four known names each time the
 * overseer info is updated.
 */
#include "gacha/ui/text_color_by_overseer_rarity.h"

#include "overseers/overseer_rarity.h"

namespace Plumvale2::Gacha::UI {

void TextColorByOverseerRarity::OverseerInfoObjectUpdated() {
  using OverseerService::OverseerRarity;
  const std::string& rarity = Info()->Rarity();
  // Points into this component's own colours; null stands for an unmatched rarity and makes the
  // last line skip the text.
  const engine::Color* color = rarity == OverseerRarity::kCommon     ? &colors.CommonColor
                               : rarity == OverseerRarity::kUncommon ? &colors.UncommonColor
                               : rarity == OverseerRarity::kRare     ? &colors.RareColor
                               : rarity == OverseerRarity::kLegendary ? &colors.LegendaryColor
                                                                      : nullptr;
  if (auto* t = text.Get(); t && color) t->SetColor(*color);
}

}  // namespace Plumvale2::Gacha::UI
