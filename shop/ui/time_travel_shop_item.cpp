/*
 * Fills a tile's price text from its product and, before a purchase, points the panel's currency
 * effect at this tile.
 */
#include "shop/ui/time_travel_shop_item.h"

#include "engine/culture_info.h"
#include "engine/text_format.h"
#include "hud/currency_to_hud_feedback_effect.h"
#include "localization/i_localization.h"
#include "shop/ui/shop_ui.h"

namespace Plumvale2::Shop {

bool TimeTravelShopItem::SetUpTile(const ShopProduct& item) {
  auto* text = priceText.Get();
  // The price text is optional; without it the tile still reports success.
  if (text == nullptr) return true;
  if (item.CostType == CostType::RewardedAd)
    text->SetText(services.localization ? services.localization->Get(kWatchVideoKey) : kWatchVideoKey);
  else
    text->SetText(engine::Format(engine::CultureInfo::Invariant(), "{0}", item.CostAmount));
  return true;
}

void TimeTravelShopItem::BeforeBuying() {
  // Panel and effect may each be absent, and then the effect's spawn point is simply left unset.
  if (ShopUI* ui = shopUI.Get())
    if (auto* effect = ui->CurrencyToHudFeedback.Get()) effect->particleSpawn = engine::Handle<engine::GameObject>(gameObject());
}

}  // namespace Plumvale2::Shop
