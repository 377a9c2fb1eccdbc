/*
 * Shows a product's cost in the current culture's number format; a tile without a price text is
 * still accepted.
 */
#include "shop/ui/gacha_fancy_shop_item.h"

#include "engine/culture_info.h"
#include "engine/text_format.h"

namespace Plumvale2::Shop {

bool GachaFancyShopItem::SetUpTile(const ShopProduct& item) {
  if (auto* text = priceText.Get()) text->SetText(engine::Format(engine::CultureInfo::Current(), "{0}", item.CostAmount));
  return true;
}

}  // namespace Plumvale2::Shop
