#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "localization/text_localize.h"
#include "overseers/overseer_info.h"

namespace Plumvale2::OverseerService::UI::LevelUpPopup {

// The rarity tag: the animator's trigger named after the rarity, and the rarity's text.
class OverseerRarityTagUI final : public engine::Component {
 public:
  OverseerRarityTagUI(KorvixGames::VellumLocalization::UI::TextLocalize* rarityText, engine::Animator* animator)
      : rarityText(rarityText), animator(animator) {}

  // Throws std::out_of_range for a rarity other than the four.
  void Setup(const OverseerInfo& overseer);

 private:
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> rarityText;
  engine::Handle<engine::Animator> animator;
};

}  // namespace Plumvale2::OverseerService::UI::LevelUpPopup
