#pragma once

#include <string>

#include "engine/handle.h"
#include "localization/text_localize.h"
#include "overseers/ui/overseer_info_object_watcher.h"

namespace Plumvale2::Gacha::UI {

// The text key of each rarity.
struct RarityTextKeys {
  std::string CommonKey = "manager_rarity_common_txt";
  std::string UncommonKey = "manager_rarity_uncommon_txt";
  std::string RareKey = "manager_rarity_rare_txt";
  std::string LegendaryKey = "manager_rarity_legendary_txt";
};

// Shows the text key of the overseer's rarity; another rarity leaves the text as it is.
class LocalizationKeyByOverseerRarity final : public OverseerService::UI::OverseerInfoObjectWatcher {
 public:
  using Keys = RarityTextKeys;


  LocalizationKeyByOverseerRarity(OverseerService::UI::OverseerInfoObject* holder,
                                  KorvixGames::VellumLocalization::UI::TextLocalize* text, Keys keys = {})
      : OverseerInfoObjectWatcher(holder), text(text), keys(std::move(keys)) {}

 protected:
  void OverseerInfoObjectUpdated() override;

 private:
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> text;
  Keys keys;
};

}  // namespace Plumvale2::Gacha::UI
