#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shop/shop_product.h"

namespace Plumvale2::Shop {

// The catalogue, "Configs/Shop/ShopProducts".
class ShopProductsConfig {
 public:
  static constexpr const char* kResourcePath = "Configs/Shop/ShopProducts";

  // Throws naming the record and the field at fault; kinds and cost types out of range included.
  static ShopProductsConfig FromJson(const nlohmann::ordered_json& json);
  static ShopProductsConfig Load(std::string_view resourcePath = kResourcePath);

  // The first product with this id (ordinal comparison), or null.
  const ShopProduct* GetShopProduct(const std::string& productId) const;

  std::vector<ShopProduct> shopProducts;
};

}  // namespace Plumvale2::Shop
