/*
 * Builds the shop catalogue from JSON and names cost types. Load fetches the resource and hands it
 * to FromJson, which turns the rows into products in list order and throws at the first bad one,
 * so no partial catalogue comes out. Name, id, kind and cost type are required; a missing picture,
 * best-offer mark or amount gets a default. Repeated ids and unusable prices are caught later, by
 * ShopService.
 */
#include "shop/shop_products_config.h"

#include <stdexcept>

#include "engine/resources.h"

namespace Plumvale2::Shop {

const char* CostTypeName(CostType type) {
  switch (type) {
    case CostType::IAP: return "IAP";
    case CostType::RewardedAd: return "RewardedAd";
    case CostType::HC: return "HC";
    case CostType::Free: return "Free";
  }
  throw std::out_of_range("CostType " + std::to_string(static_cast<int>(type)) + " is out of range");
}

namespace {
// Keeps a missing field apart from one of the wrong type and puts the row's position in both
// messages. For instance, get throws on text where a number belongs, and the catch rewords it.
template <typename T>
T Get(const nlohmann::ordered_json& row, const char* field, const std::string& where) {
  if (!row.contains(field)) throw std::runtime_error(where + ": \"" + field + "\" is missing");
  try {
    return row.at(field).get<T>();
  } catch (const std::exception&) {
    throw std::runtime_error(where + ": \"" + field + "\" has the wrong type");
  }
}
}  // namespace

ShopProductsConfig ShopProductsConfig::FromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object() || !json.contains("shopProducts") || !json["shopProducts"].is_array())
    throw std::runtime_error("ShopProducts: \"shopProducts\" must be a list");
  ShopProductsConfig config;
  int index = 0;
  for (const auto& row : json["shopProducts"]) {
    const std::string where = "ShopProducts[" + std::to_string(index++) + "]";
    if (!row.is_object()) throw std::runtime_error(where + " is not a record");
    ShopProduct product;
    product.ItemName = Get<std::string>(row, "ItemName", where);
    product.ItemPicture = row.value("ItemPicture", std::string());
    product.ProductId = Get<std::string>(row, "ProductId", where);
    product.BestOffer = row.value("BestOffer", false);
    const int type = Get<int>(row, "ProductType", where);
    const int cost = Get<int>(row, "CostType", where);
    // Checked before the casts, because a cast would accept 4 and the later switches have no case
    // for it. A new enum value needs these limits raised too.
    if (type < 0 || type > 3) throw std::out_of_range(where + ": ProductType " + std::to_string(type) + " is out of range");
    if (cost < 0 || cost > 3) throw std::out_of_range(where + ": CostType " + std::to_string(cost) + " is out of range");
    product.ProductType = static_cast<enum ProductType>(type);
    product.CostType = static_cast<enum CostType>(cost);
    product.CostAmount = row.value("CostAmount", 0.0);
    config.shopProducts.push_back(std::move(product));
  }
  return config;
}

ShopProductsConfig ShopProductsConfig::Load(std::string_view resourcePath) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json) throw std::runtime_error("Could not load the shop catalogue \"" + std::string(resourcePath) + "\"");
  return FromJson(*json);
}

// The pointer leads into shopProducts, so it must not be kept across a change to that vector.
const ShopProduct* ShopProductsConfig::GetShopProduct(const std::string& productId) const {
  for (const auto& product : shopProducts)
    if (product.ProductId == productId) return &product;
  return nullptr;
}

}  // namespace Plumvale2::Shop
