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
#include "overseers/ui/overseer_assignee.h"
#include "overseers/ui/overseer_stars_indicator_ui.h"

namespace Plumvale2::OverseerService::UI {

// An unlocked overseer's card: tokens, level, stars, name, picture and rarity frame. It follows
// its overseer's Updated while enabled. The collection, the assign popup's list, the level-up
// popup and the gacha cut-scene show one; under an OverseerAssignee it takes part in the choice.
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
    // The selection outline of the assign popup's list; optional.
    engine::GameObject* HolderOutline = nullptr;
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
  // Shows the outline and, in the assign popup, selects this card's overseer there.
  void ActivateHolderOutline();
  // Another card was chosen: hides this card's outline.
  void CardClickedListener(const std::string& id);
  bool OutlineShown() const;
  const std::string& GetOverseerId() const { return overseerIdCache; }
  engine::Animator* CardStateAnimator() const { return wiring.CardStateAnimator; }

  engine::EventView<const std::string&>& OverseerInfoUpdated() { return overseerInfoUpdated; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();

  Wiring wiring;
  std::shared_ptr<IOverseerCollection> collection;
  std::string overseerIdCache;
  std::shared_ptr<OverseerInfo> overseerInfo;
  engine::Subscription recordUpdated;
  engine::Handle<AssignPopup::OverseerAssignee> overseerAssignee;
  engine::Subscription assigneeCardClicked;
  engine::Event<const std::string&> overseerInfoUpdated;
};

}  // namespace Plumvale2::OverseerService::UI
