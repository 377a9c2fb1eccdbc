/*
 * Builds the whole shop panel in code: a canvas, a container with title and close button, a grid
 * of tiles, and beside the container the touch blocker and two feedback effects. The tile list
 * decides which components are created, and small helpers add the parts that tiles share.
 * Everything is wired through handles while building, and the tiles' Starts later fill in names,
 * pictures and prices from the catalogue. The ShopUI component is added at the end and then given
 * to the tiles.
 */
#include "shop/ui/shop_panel_builder.h"

#include <utility>

#include "ads/ui/rewarded_ad_responsive_button.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_elements.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "localization/text_localize.h"
#include "shop/ui/gacha_fancy_shop_item.h"
#include "shop/ui/gacha_free_shop_item.h"
#include "shop/ui/hard_currency_shop_item.h"
#include "shop/ui/no_ads_offer_shop_item.h"
#include "shop/ui/shop_ui.h"
#include "shop/ui/time_travel_shop_item.h"

namespace Plumvale2::Shop {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Element;
using engine::ui::Stretched;
using KorvixGames::VellumLocalization::UI::TextLocalize;
using B = ShopPanelBuilder;

const Color kPanel = Color::FromBytes(250, 246, 236);
const Color kTileBack = Color::FromBytes(236, 226, 204);
const Color kInk = Color::FromBytes(60, 52, 40);
const Color kBuy = Color::FromBytes(76, 160, 80);
const Color kVideo = Color::FromBytes(70, 120, 190);
const Color kBest = Color::FromBytes(214, 60, 60);
const Color kClose = Color::FromBytes(226, 214, 190);

// Two columns of tiles between the top bar's counters and the bottom bar, at the portrait
// reference (1080 x 1920).
constexpr Vector2 kPanelSize{1040, 1330};
constexpr Vector2 kPanelPosition{0, -20};
constexpr Vector2 kTileSize{500, 280};
// Tile centres lie at -260 and 260, 520 apart; with tiles 500 wide this leaves a gap of 20 between
// the columns.
constexpr float kColumnX = 260;
constexpr float kFirstRowY = 400;
// A tile's height of 280 plus the same gap of 20; change it together with kTileSize.
constexpr float kRowStep = 300;

engine::Text* TextOn(GameObject* go, float fontSize, Color color, engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  auto* text = go->AddComponent<engine::Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(alignment);
  // Labels sit on top of buttons here, so they must not take the press themselves.
  text->SetRaycastTarget(false);
  return text;
}

// Puts a Text and a TextLocalize with the same key on one object. The Text goes first, since the
// localize component works on the text beside it.
TextLocalize* Label(GameObject* go, const std::string& key, float fontSize, Color color,
                    engine::Alignment alignment = engine::Alignment::MiddleCenter) {
  TextOn(go, fontSize, color, alignment)->SetText(key);
  return go->AddComponent<TextLocalize>(key);
}

// The image gives the button its visible face and the area that takes clicks.
engine::Button* ButtonOn(GameObject* go, Color color) {
  go->AddComponent<engine::Image>()->SetColor(color);
  return go->AddComponent<engine::Button>();
}

// A button at the tile's lower right with its price (or label) text.
engine::Button* PriceButton(const std::string& itemId, GameObject* parent, Vector2 position, bool video,
                            const ShopUIServices& services, engine::Text** priceText) {
  // The prefix plus the item id makes the name unique within the panel as long as no id occurs
  // twice in the list.
  GameObject* go = Element(B::kBuyButtonPrefix + itemId, parent, position, {270, 90});
  engine::Button* button = ButtonOn(go, video ? kVideo : kBuy);
  *priceText = TextOn(Stretched(B::kPricePrefix + itemId, go), 38, Color::White());
  // Tiles paid for with a video also get the component that follows the ads service; the others
  // work without it.
  if (video) go->AddComponent<Ads::UI::RewardedAdResponsiveButton>(services.adsService);
  return button;
}

// The parts every tile has: background, picture, title, best-offer badge.
template <class T>
T* BuildTile(GameObject* container, const B::Tile& tile, Vector2 position, const ShopUIServices& services) {
  GameObject* go = Element(B::kTilePrefix + tile.itemId, container, position, kTileSize);
  auto* back = go->AddComponent<engine::Image>();
  back->SetColor(kTileBack);
  // A click beside the buy button passes through the tile to the container's image, which stops
  // it.
  back->SetRaycastTarget(false);
  auto* view = go->AddComponent<T>(services);
  // ShopItem::Start looks the product up by this id, so it has to be set before the first frame.
  view->ItemId = tile.itemId;
  auto* picture = Element("ShopItemPicture_" + tile.itemId, go, {-150, 0}, {170, 170})->AddComponent<engine::Image>();
  picture->SetRaycastTarget(false);
  view->itemPicture = picture;
  GameObject* title = Element(B::kTitlePrefix + tile.itemId, go, {95, 70}, {300, 110});
  TextOn(title, 34, kInk)->SetWrap(true);
  // Added without a key; ShopItem::Start sets it to the product's ItemName.
  view->itemTitle = title->AddComponent<TextLocalize>();
  GameObject* best = Element(B::kBestOfferPrefix + tile.itemId, go, {-165, 112}, {160, 48});
  best->AddComponent<engine::Image>()->SetColor(kBest);
  Label(Stretched("ShopItemBestOfferLabel", best), "shop_best_offer", 26, Color::White());
  // Hidden until ShopItem::Start applies the product's BestOffer, so a tile without a product
  // shows no badge.
  best->SetActive(false);
  view->bestOfferIcon = best;
  return view;
}

// Takes the base class because it touches only fields of ShopItem, which lets tiles of different
// kinds share it.
void BuildPricedTile(ShopItem* view, const B::Tile& tile, const ShopUIServices& services) {
  engine::Text* price = nullptr;
  view->buyButton = PriceButton(tile.itemId, view->gameObject(), {95, -80}, tile.videoButton, services, &price);
  view->priceText = price;
}

void BuildNoAdsTile(NoAdsOfferShopItem* view, const B::Tile& tile, const ShopUIServices& services) {
  BuildPricedTile(view, tile, services);
  // Off until the offer is bought; then it shows the already-bought label on the price text.
  auto* localize = view->priceText->gameObject()->AddComponent<TextLocalize>();
  // It has no key yet. ShowAlreadyBought enables it and sets kAlreadyBoughtKey.
  localize->SetEnabled(false);
  view->priceTextLocalize = localize;
}

// Builds two groups over the same area of the tile, one for a ready draw and one for the wait. The
// buy button is a child of the first and the hurry button of the second, so switching a group
// switches its button with it.
void BuildFreeTile(GachaFreeShopItem* view, const B::Tile& tile, const ShopUIServices& services) {
  GameObject* get = Stretched(B::kFreeGetGroup, view->gameObject());
  GameObject* button = Element(B::kBuyButtonPrefix + tile.itemId, get, {95, -80}, {270, 90});
  view->buyButton = ButtonOn(button, tile.videoButton ? kVideo : kBuy);
  GameObject* label = Stretched(B::kPricePrefix + tile.itemId, button);
  Label(label, "shop_free_draw_bt", 38, Color::White());
  // Label returns the TextLocalize, so the Text is fetched from the object. This tile's price is a
  // fixed label, not an amount from the store.
  view->priceText = label->GetComponent<engine::Text>();
  if (tile.videoButton) button->AddComponent<Ads::UI::RewardedAdResponsiveButton>(services.adsService);
  view->getUI = get;

  GameObject* wait = Stretched(B::kFreeWaitGroup, view->gameObject());
  view->countdownTimer = TextOn(Element(B::kFreeCountdown, wait, {95, -15}, {270, 50}), 36, kInk);
  GameObject* hurry = Element(B::kHurryButton, wait, {95, -90}, {270, 80});
  view->hurryButton = ButtonOn(hurry, kVideo);
  Label(Stretched("ShopHurryLabel", hurry), "shop_hurry_bt", 32, Color::White());
  // The tile starts out in its ready form, with only the get group visible.
  wait->SetActive(false);
  view->AdRewardSkipUI = wait;
}

// Creates one currency effect on its own object under the canvas root. The spawn point is only a
// starting value: a tile may replace it before buying, as HardCurrencyShopItem does.
FeedbackValueEffect::CurrencyToHudFeedbackEffect* Feedback(GameObject* root, const char* id, const char* sprite,
                                                           GameObject* spawn, GameObject* target,
                                                           float valuePerParticle) {
  auto* effect = Stretched(id, root)->AddComponent<FeedbackValueEffect::CurrencyToHudFeedbackEffect>();
  effect->effectId = id;
  effect->particleSprite = engine::Sprite{sprite};
  effect->particleScale = 0.5f;
  effect->expectedValueOfParticle = valuePerParticle;
  effect->particleSpawn = engine::Handle<GameObject>(spawn);
  // With no counter given, particles fly to the original spawn object, and this target stays even
  // when a tile later moves particleSpawn.
  effect->target = engine::Handle<GameObject>(target != nullptr ? target : spawn);
  return effect;
}

}  // namespace

// The order is the order on screen: left, right, then the next row. An id must match a product in
// the catalogue, or its tile logs an error and its button stays off. The last value marks a tile
// paid for with a video.
std::vector<ShopPanelBuilder::Tile> ShopPanelBuilder::GameTiles() {
  return {
      {TileKind::HardCurrency, "hc_pack_small", false},   {TileKind::HardCurrency, "hc_pack_large", false},
      {TileKind::GachaFree, "gacha_free_video", true},    {TileKind::GachaFancy, "gacha_common_hc", false},
      {TileKind::TimeTravel, "time_travel_hc", false},    {TileKind::TimeTravel, "time_travel_video", true},
      {TileKind::NoAds, "no_ads", false},
  };
}

// Builds the panel into the scene and returns its component. Either target may be null; Feedback
// then falls back to the container. An empty tile list gives a panel with only its title and close
// button.
ShopUI* ShopPanelBuilder::Build(engine::Scene& scene, ShopUIServices services, GameObject* moneyTarget,
                                GameObject* hardCurrencyTarget, const std::vector<Tile>& tiles) {
  GameObject* root = scene.CreateObject(kCanvas);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);

  GameObject* container = Element(kContainer, root, kPanelPosition, kPanelSize);
  container->AddComponent<engine::Image>()->SetColor(kPanel);  // takes the clicks meant for the tree
  Label(Element(kTitle, container, {0, 600}, {700, 100}), "shop_title", 64, kInk);
  GameObject* close = Element(kCloseButton, container, {455, 600}, {100, 100});
  auto* closeButton = ButtonOn(close, kClose);
  TextOn(Stretched("ShopCloseCross", close), 56, kInk)->SetText("X");

  // Beside the container: a purchase's wait and flight go on when the panel closes.
  GameObject* blocker = Stretched(kTouchBlocker, root);
  blocker->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.25f});
  // Inactive from the start, since an active blocker over the whole canvas would take the clicks
  // meant for the tiles.
  blocker->SetActive(false);
  // The two effects differ in scale as well as target: 1000 per coin particle, 10 per gem
  // particle.
  auto* coins = Feedback(root, kCurrencyFeedback, "Effects/Coin", container, moneyTarget, 1000);
  auto* gems = Feedback(root, kHardCurrencyFeedback, "shop_hc_pack_small", container, hardCurrencyTarget, 10);

  // The panel's component goes on last, so its Start (which hides the container) follows the
  // tiles' Starts in the first frame.
  std::vector<ShopItem*> built;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& tile = tiles[i];
    // Even indexes go left, odd ones right, and i / 2 is the row. Index 3 lands at (260, 100);
    // index 6, the last of the game's seven, at (-260, -500). A ninth tile would be at y -800,
    // below the panel's lower edge.
    const Vector2 position{(i % 2 == 0) ? -kColumnX : kColumnX, kFirstRowY - kRowStep * static_cast<float>(i / 2)};
    // BuildTile needs the concrete class at compile time, hence a branch per kind. There is no
    // default: a kind without a branch would leave its place in the grid empty.
    switch (tile.kind) {
      case TileKind::GachaFancy: {
        auto* view = BuildTile<GachaFancyShopItem>(container, tile, position, services);
        BuildPricedTile(view, tile, services);
        built.push_back(view);
        break;
      }
      case TileKind::HardCurrency: {
        auto* view = BuildTile<HardCurrencyShopItem>(container, tile, position, services);
        BuildPricedTile(view, tile, services);
        built.push_back(view);
        break;
      }
      case TileKind::TimeTravel: {
        auto* view = BuildTile<TimeTravelShopItem>(container, tile, position, services);
        BuildPricedTile(view, tile, services);
        built.push_back(view);
        break;
      }
      case TileKind::NoAds: {
        auto* view = BuildTile<NoAdsOfferShopItem>(container, tile, position, services);
        BuildNoAdsTile(view, tile, services);
        built.push_back(view);
        break;
      }
      case TileKind::GachaFree: {
        auto* view = BuildTile<GachaFreeShopItem>(container, tile, position, services);
        BuildFreeTile(view, tile, services);
        built.push_back(view);
        break;
      }
    }
  }

  // The services are moved only here, after the loop, because the tiles copy them while they are
  // built.
  auto* panel = container->AddComponent<ShopUI>(std::move(services));
  panel->closeButton = closeButton;
  panel->touchBlocker = blocker;
  panel->CurrencyToHudFeedback = coins;
  panel->HardCurrencyFeedback = gems;
  // The panel did not exist while the tiles were built, so they receive their handle to it now,
  // still before their Starts.
  for (ShopItem* tile : built) tile->shopUI = engine::Handle<ShopUI>(panel);
  return panel;
}

}  // namespace Plumvale2::Shop
