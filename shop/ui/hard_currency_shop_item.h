#pragma once

#include "shop/ui/shop_item.h"

namespace Plumvale2::Shop {

// Packs of hard currency for real money: the store's price; the pack's coins fly from the tile.
class HardCurrencyShopItem final : public ShopItem {
 public:
  explicit HardCurrencyShopItem(ShopUIServices services) : ShopItem(std::move(services)) {}

 protected:
  bool SetUpTile(const ShopProduct& product) override;
  void BeforeBuying() override;
};

}  // namespace Plumvale2::Shop
