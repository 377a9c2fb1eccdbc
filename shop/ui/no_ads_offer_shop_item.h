#pragma once

#include "engine/subscription.h"
#include "shop/ui/shop_item.h"

namespace Plumvale2::Shop {

// The offer to remove interstitials: the store's price until it is granted, then the
// already-bought label and a button that no longer responds, at once and at every later start.
class NoAdsOfferShopItem final : public ShopItem {
 public:
  static constexpr const char* kAlreadyBoughtKey = "shop_item_already_bought_bt";

  explicit NoAdsOfferShopItem(ShopUIServices services) : ShopItem(std::move(services)) {}

  // On the price text's object: shows the already-bought label while enabled.
  engine::Handle<KorvixGames::VellumLocalization::UI::TextLocalize> priceTextLocalize;

  // Nothing once the offer is bought.
  void BuyItem() override;

 protected:
  bool SetUpTile(const ShopProduct& product) override;
  void OnDestroy() override;

 private:
  void ShowAlreadyBought();

  engine::Subscription permanentlyBlocked;
};

}  // namespace Plumvale2::Shop
