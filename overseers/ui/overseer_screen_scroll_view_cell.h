#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/image.h"
#include "engine/subscription.h"
#include "engine/text.h"
#include "localization/text_localize.h"
#include "overseers/i_overseer_collection.h"
#include "overseers/ui/overseer_stars_indicator_ui.h"

namespace Plumvale2::OverseerService::UI {

// An unlocked overseer's card: tokens, level, stars, name, picture and rarity frame. It follows
// its overseer's Updated while enabled. The level-up popup and the gacha cut-scene show one.
class OverseerScreenScrollViewCell final : public engine::Component {
 public:
  static constexpr const char* kFrameSpritePrefix = "Frames/";

  struct Wiring {
    engine::Text* TokenCount = nullptr;
    // Its one inserted value is the level.
    KorvixGames::VellumLocalization::UI::TextLocalize* Level = nullptr;
    LevelUpPopup::OverseerStarsIndicatorUI* starsIndicatorUI = nullptr;
    KorvixGames::VellumLocalization::UI::TextLocalize* overseerName = nullptr;
    engine::GameObject* overseerImageHolder = nullptr;
    engine::Animator* RarityAnimator = nullptr;
    // Shows the rarity frame's picture ("Frames/<rarity>").
    engine::Image* rarityFrame = nullptr;
    engine::Animator* CardStateAnimator = nullptr;
    engine::Animator* TagAnimator = nullptr;
  };

  OverseerScreenScrollViewCell(Wiring wiring, std::shared_ptr<IOverseerCollection> collection);

  // Binds the card to the overseer and shows it; an id the collection does not hold logs an error.
  void SetOverseer(const std::string& overseerId);
  void UpdateElements();
  void SetupImage();
  // Throws std::out_of_range for a rarity other than the four.
  void SetRarity(const OverseerInfo& info);
  void SetAssignTag();
  void SetOnTreeTag();
  const std::string& GetOverseerId() const { return overseerIdCache; }
  engine::Animator* CardStateAnimator() const { return wiring.CardStateAnimator; }

  engine::EventView<const std::string&>& OverseerInfoUpdated() { return overseerInfoUpdated; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();

  Wiring wiring;
  std::shared_ptr<IOverseerCollection> collection;
  std::string overseerIdCache;
  std::shared_ptr<OverseerInfo> overseerInfo;
  engine::Subscription recordUpdated;
  engine::Event<const std::string&> overseerInfoUpdated;
};

}  // namespace Plumvale2::OverseerService::UI
