#pragma once

#include "shop/ui/shop_item.h"

namespace Plumvale2::Shop {

// Time travel: the hard-currency price in the invariant culture, or for a video product the
// "watch" label; the money flies from the tile.
class TimeTravelShopItem final : public ShopItem {
 public:
  static constexpr const char* kWatchVideoKey = "shop_watch_video_bt";

  explicit TimeTravelShopItem(ShopUIServices services) : ShopItem(std::move(services)) {}

 protected:
  bool SetUpTile(const ShopProduct& product) override;
  void BeforeBuying() override;
};

}  // namespace Plumvale2::Shop
