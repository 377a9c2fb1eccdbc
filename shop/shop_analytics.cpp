/*
 * Reports each opening of the shop as a shop_menu event without parameters, through the analytics
 * service passed in.
 */
#include "shop/shop_analytics.h"

#include <utility>

#include "foundation/i_analytics.h"

namespace Plumvale2::IAP::Analytics {

ShopAnalytics::ShopAnalytics(std::shared_ptr<KorvixGames::IAnalytics> analytics) : analytics(std::move(analytics)) {}

void ShopAnalytics::LogShopScreenOpened() { analytics->SendEvent("shop_menu", {}); }

}  // namespace Plumvale2::IAP::Analytics
