/*
 * Chooses a text key by comparing the overseer's rarity with the known ones and gives it to the
 * label.
 */
#include "gacha/ui/localization_key_by_overseer_rarity.h"

#include "overseers/overseer_rarity.h"

namespace Plumvale2::Gacha::UI {

void LocalizationKeyByOverseerRarity::OverseerInfoObjectUpdated() {
  using OverseerService::OverseerRarity;
  const std::string& rarity = Info()->Rarity();
  // Points into keys, so nothing is copied; with the default keys, kRare leads to
  // "manager_rarity_rare_txt". Null means no match.
  const std::string* key = rarity == OverseerRarity::kCommon     ? &keys.CommonKey
                           : rarity == OverseerRarity::kUncommon ? &keys.UncommonKey
                           : rarity == OverseerRarity::kRare     ? &keys.RareKey
                           : rarity == OverseerRarity::kLegendary ? &keys.LegendaryKey
                                                                  : nullptr;
  if (auto* t = text.Get(); t && key) t->SetKey(*key);
}

}  // namespace Plumvale2::Gacha::UI
