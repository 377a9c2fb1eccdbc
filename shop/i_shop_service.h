#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "foundation/product.h"
#include "shop/shop_products_config.h"

namespace Plumvale2::IAP {

// Sells the catalogue's products. Main thread only.
class IShopService {
 public:
  using PurchaseEndedEvent = engine::Event<const KorvixGames::Product&>;
  using PurchaseTryEvent = engine::Event<const std::string&>;

  virtual ~IShopService() = default;

  // The callback, when given, receives whether the purchase went through. An id the catalogue
  // does not hold throws.
  virtual void BuyProduct(const std::string& productId, std::function<void(bool)> buyCallback) = 0;
  // "Buy" when the store lists no such product or has no price for it.
  virtual std::string GetLocalizedPriceForIap(const std::string& productId) const = 0;
  virtual void RestorePurchases() = 0;
  // Raised with the store's record after a real-money purchase was granted.
  virtual PurchaseEndedEvent& OnPurchaseEnded() = 0;
  // Raised with the product id when a real-money or rewarded-video purchase succeeded.
  virtual PurchaseTryEvent& OnPurchaseTrySuccess() = 0;
  // Raised with the product id when a purchase failed on any path.
  virtual PurchaseTryEvent& OnPurchaseTryFail() = 0;
  virtual const Shop::ShopProductsConfig& ShopProductsConfig() const = 0;
};

}  // namespace Plumvale2::IAP
