/*
 * Fills a pack's price from the shop service and, just before the purchase goes out, moves the
 * panel's hard-currency effect to spawn its particles at this tile.
 */
#include "shop/ui/hard_currency_shop_item.h"

#include "hud/currency_to_hud_feedback_effect.h"
#include "shop/i_shop_service.h"
#include "shop/ui/shop_ui.h"

namespace Plumvale2::Shop {

bool HardCurrencyShopItem::SetUpTile(const ShopProduct& item) {
  if (auto* text = priceText.Get()) text->SetText(services.shopService->GetLocalizedPriceForIap(item.ProductId));
  return true;
}

void HardCurrencyShopItem::BeforeBuying() {
  if (ShopUI* ui = shopUI.Get())
    if (auto* effect = ui->HardCurrencyFeedback.Get()) effect->particleSpawn = engine::Handle<engine::GameObject>(gameObject());
}

}  // namespace Plumvale2::Shop
