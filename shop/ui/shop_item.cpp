/*
 * Ties a tile to its catalogue product and runs its purchase. Start looks up the product, fills
 * the shared parts, lets the subclass finish in SetUpTile and binds the button last. BuyItem then
 * passes through BeforeBuying, the shop service and OnBuyFinished.
 */
#include "shop/ui/shop_item.h"

#include "engine/log.h"
#include "localization/text_localize.h"
#include "shop/i_shop_service.h"

namespace Plumvale2::Shop {

void ShopItem::Start() {
  if (!services.shopService) {
    engine::Log::Error("ShopItem " + gameObject()->Name() + ": no IShopService; the tile cannot buy.");
    if (auto* button = buyButton.Get()) button->SetInteractable(false);
    return;
  }
  product = services.shopService->ShopProductsConfig().GetShopProduct(ItemId);
  if (product == nullptr) {
    engine::Log::Error("ShopItem " + gameObject()->Name() + ": no product \"" + ItemId + "\" in the catalogue.");
    if (auto* button = buyButton.Get()) button->SetInteractable(false);
    return;
  }
  if (auto* title = itemTitle.Get()) title->SetKey(product->ItemName);
  if (auto* picture = itemPicture.Get()) picture->SetSprite({product->ItemPicture});
  if (auto* icon = bestOfferIcon.Get()) icon->SetActive(product->BestOffer);
  if (!SetUpTile(*product)) return;
  engine::Handle<ShopItem> self(this);
  if (auto* button = buyButton.Get()) buyClick = button->onClick.Add([self] {
      if (ShopItem* tile = self.Get()) tile->BuyItem();
    });
}

void ShopItem::OnDestroy() { buyClick.Reset(); }

void ShopItem::BuyItem() {
  if (purchaseInProgress || product == nullptr) return;
  // Set before BuyProduct, so a result delivered within that call still clears it afterwards.
  purchaseInProgress = true;
  BeforeBuying();
  // The result may come after the tile is destroyed; the handle then yields null and it is
  // dropped.
  engine::Handle<ShopItem> self(this);
  services.shopService->BuyProduct(ItemId, [self](bool success) {
    if (ShopItem* tile = self.Get()) tile->OnBuyFinished(success);
  });
}

void ShopItem::OnBuyFinished(bool success) {
  // Cleared first, so AfterBuying may start another purchase.
  purchaseInProgress = false;
  AfterBuying(success);
}

}  // namespace Plumvale2::Shop
