#pragma once

#include "shop/ui/shop_item.h"

namespace Plumvale2::Shop {

// Gacha draws paid with hard currency: the price in the player's culture.
class GachaFancyShopItem final : public ShopItem {
 public:
  explicit GachaFancyShopItem(ShopUIServices services) : ShopItem(std::move(services)) {}

 protected:
  bool SetUpTile(const ShopProduct& product) override;
};

}  // namespace Plumvale2::Shop
