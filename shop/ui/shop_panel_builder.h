#pragma once

#include <string>
#include <vector>

#include "shop/ui/shop_ui_services.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Plumvale2::Shop {

class ShopUI;

// Builds the shop panel into the game scene: its canvas with the container (title, close button
// and one tile per catalogue product), the touch blocker and the two feedback effects that fly a
// purchase to the top bar. Object names are stable for the harness (docs/architecture.md).
class ShopPanelBuilder {
 public:
  // Under the HUD bars (10), so the top bar's counters and the bottom bar stay over the panel.
  static constexpr int kSortingOrder = 9;

  static constexpr const char* kCanvas = "ShopCanvas";
  static constexpr const char* kContainer = "ShopContainer";
  static constexpr const char* kTitle = "ShopTitle";
  static constexpr const char* kCloseButton = "ShopCloseButton";
  static constexpr const char* kTouchBlocker = "ShopTouchBlocker";
  static constexpr const char* kCurrencyFeedback = "ShopCurrencyFeedback";
  static constexpr const char* kHardCurrencyFeedback = "HardCurrencyCurrencyFeedback";
  // Per tile, with its product id appended.
  static constexpr const char* kTilePrefix = "ShopItem_";
  static constexpr const char* kTitlePrefix = "ShopItemTitle_";
  static constexpr const char* kPricePrefix = "ShopItemPrice_";
  static constexpr const char* kBuyButtonPrefix = "ShopItemBuyButton_";
  static constexpr const char* kBestOfferPrefix = "ShopItemBestOffer_";
  // The free-draw tile's parts.
  static constexpr const char* kFreeGetGroup = "ShopFreeGetGroup";
  static constexpr const char* kFreeWaitGroup = "ShopFreeWaitGroup";
  static constexpr const char* kFreeCountdown = "ShopFreeCountdown";
  static constexpr const char* kHurryButton = "ShopHurryButton";

  enum class TileKind { GachaFancy, HardCurrency, TimeTravel, NoAds, GachaFree };
  struct Tile {
    TileKind kind;
    std::string itemId;
    // The buy button follows the rewarded video's availability.
    bool videoButton = false;
  };

  // The game's tiles, one per product of "Configs/Shop/ShopProducts", in the panel's order.
  static std::vector<Tile> GameTiles();

  // The panel as a root object of `scene`; coins fly to `moneyTarget` and gems to
  // `hardCurrencyTarget` (the top bar's counters). The panel, for the bottom bar.
  static ShopUI* Build(engine::Scene& scene, ShopUIServices services, engine::GameObject* moneyTarget,
                       engine::GameObject* hardCurrencyTarget, const std::vector<Tile>& tiles = GameTiles());
};

}  // namespace Plumvale2::Shop
