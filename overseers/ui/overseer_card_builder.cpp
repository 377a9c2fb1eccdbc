/*
 * Builds a card as a tree of child objects and notes each part the card will drive in a Wiring
 * struct on the way. The card component is added last and receives that struct, so a part that is
 * to reach it must be wired before then. Offsets and sizes inside the card go through one scaling
 * lambda and font sizes are multiplied by the same factor, which keeps the proportions at any
 * scale. The caller's position is used as given.
 */
#include "overseers/ui/overseer_card_builder.h"

#include <vector>

#include "engine/animator.h"
#include "localization/text_localize.h"
#include "overseers/ui/overseer_stars_indicator_ui.h"
#include "overseers/ui/popup_layout.h"

namespace Plumvale2::OverseerService::UI {

namespace {

using engine::Color;
using engine::GameObject;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using namespace Layout;

const Color kInk = Color::FromBytes(48, 40, 32);

// The font size is used as passed, so the callers apply the card's scale: 38 at scale 0.5 gives
// 19.
TextLocalize* Localized(GameObject* go, const std::string& key, float fontSize) {
  AddText(go, fontSize, kInk);
  return go->AddComponent<TextLocalize>(key);
}

}  // namespace

OverseerScreenScrollViewCell* OverseerCardBuilder::Build(GameObject* parent, const std::string& name,
                                                         engine::Vector2 position,
                                                         std::shared_ptr<IOverseerCollection> collection, float scale,
                                                         const ExtraWiring& wiring) {
  // Scales a design-size pair; at scale 0.5 the 400 x 520 card becomes 200 x 260.
  const auto at = [scale](float x, float y) { return engine::Vector2{x * scale, y * scale}; };
  GameObject* card = Element(name, parent, position, at(400, 520));
  AddImage(card, Color::FromBytes(255, 250, 238));
  OverseerScreenScrollViewCell::Wiring cw;
  // The frames are square rings: around the portrait, not stretched over the card's texts.
  cw.rarityFrame = AddSprite(Element(name + "Frame", card, at(0, 30), at(350, 350)), "");
  cw.RarityAnimator = cw.rarityFrame->gameObject()->AddComponent<engine::Animator>();
  cw.CardStateAnimator = card->AddComponent<engine::Animator>();
  cw.TagAnimator = Element(name + "Tag", card, {0, 0}, {0, 0})->AddComponent<engine::Animator>();
  cw.overseerImageHolder = Element(name + "Picture", card, at(0, 30), at(320, 320));
  cw.overseerName = Localized(Element(name + "Name", card, at(0, -170), at(380, 60)), "", 38 * scale);
  cw.Level = Localized(Element(name + "Level", card, at(-100, 225), at(180, 50)), "manager_card_level", 34 * scale);
  GameObject* badge = Element(name + "TokensBadge", card, at(130, 225), at(110, 56));
  AddImage(badge, Color::FromBytes(255, 214, 90));
  // The count is a child of the badge, with no offset and the same size, so it follows the badge
  // when that is moved.
  cw.TokenCount = AddText(Element(name + "Tokens", badge, {0, 0}, at(110, 56)), 36 * scale, kInk);
  GameObject* stars = Element(name + "Stars", card, at(0, -225), at(380, 60));
  std::vector<engine::Image*> images;
  // Positions are centred on index 2: five stars stand at -120, -60, 0, 60 and 120 before scaling,
  // with 8 units between the 52-wide images. Another star count would need another centre.
  for (int i = 0; i < LevelUpPopup::OverseerStarsIndicatorUI::kStarsPerMetal; ++i)
    images.push_back(AddSprite(Element("Star" + std::to_string(i + 1), stars, at((i - 2) * 60.0f, 0), at(52, 52)),
                               LevelUpPopup::OverseerStarsIndicatorUI::kEmptyStarSprite));
  cw.starsIndicatorUI =
      stars->AddComponent<LevelUpPopup::OverseerStarsIndicatorUI>(stars->AddComponent<engine::Animator>(), images);
  // The default argument is an empty std::function, which tests false; calling it would throw
  // std::bad_function_call.
  if (wiring) wiring(card, cw);
  return card->AddComponent<OverseerScreenScrollViewCell>(cw, std::move(collection));
}

}  // namespace Plumvale2::OverseerService::UI
