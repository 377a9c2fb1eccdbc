#pragma once

#include <string>
#include <vector>

#include "shop/virtual_products/product_price.h"

namespace Plumvale2::VirtualProducts {

// A one-time product: its id (unique across every module) and its prices, paid together.
struct VirtualProductConfig {
  std::string Id;
  ProductPrice MainCurrencyPrice;
  // Paid with the main price, in this order; may be empty.
  std::vector<ProductPrice> AdditionalCurrencies;
};

}  // namespace Plumvale2::VirtualProducts
