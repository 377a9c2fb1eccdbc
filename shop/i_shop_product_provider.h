#pragma once

#include "shop/shop_product.h"

namespace Plumvale2::Shop::Products {

// Grants a paid product; acts only on products of its own kind. Throws when the grant cannot be
// made (a missing preset row or service).
class IShopProductProvider {
 public:
  virtual ~IShopProductProvider() = default;
  virtual void OnProductPurchased(const ShopProduct& shopProduct) = 0;
};

}  // namespace Plumvale2::Shop::Products
