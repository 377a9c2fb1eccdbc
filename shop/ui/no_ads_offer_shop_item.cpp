/*
 * Shows the store's price while interstitials can still be removed, and turns the tile into its
 * already-bought form once the ads service reports the permanent block. The block may be found at
 * the start or arrive later through the subscription; both ways end in ShowAlreadyBought.
 */
#include "shop/ui/no_ads_offer_shop_item.h"

#include "ads/i_ads_service.h"
#include "localization/text_localize.h"
#include "shop/i_shop_service.h"

namespace Plumvale2::Shop {

bool NoAdsOfferShopItem::SetUpTile(const ShopProduct& item) {
  if (services.adsService && services.adsService->GetAdsPermanentlyBlocked()) {
    ShowAlreadyBought();
    // False keeps ShopItem::Start from binding the buy button.
    return false;
  }
  // Off before the price is written, so the label does not take the price's place.
  if (auto* localize = priceTextLocalize.Get()) localize->SetEnabled(false);
  if (auto* text = priceText.Get()) text->SetText(services.shopService->GetLocalizedPriceForIap(item.ProductId));
  if (services.adsService) {
    engine::Handle<NoAdsOfferShopItem> self(this);
    permanentlyBlocked = services.adsService->OnAdsPermanentlyBlocked().Add([self] {
      if (NoAdsOfferShopItem* tile = self.Get()) tile->ShowAlreadyBought();
    });
  }
  return true;
}

void NoAdsOfferShopItem::ShowAlreadyBought() {
  permanentlyBlocked.Reset();
  UnbindBuyButton();
  if (auto* localize = priceTextLocalize.Get()) {
    localize->SetEnabled(true);
    localize->SetKey(kAlreadyBoughtKey);
  }
  if (auto* button = buyButton.Get()) button->SetInteractable(false);
}

void NoAdsOfferShopItem::BuyItem() {
  // Covers calls that do not come through the button.
  if (services.adsService && services.adsService->GetAdsPermanentlyBlocked()) return;
  ShopItem::BuyItem();
}

void NoAdsOfferShopItem::OnDestroy() {
  permanentlyBlocked.Reset();
  ShopItem::OnDestroy();
}

}  // namespace Plumvale2::Shop
