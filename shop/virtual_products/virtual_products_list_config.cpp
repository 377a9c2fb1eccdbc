/*
 * Turns a product-list JSON document into plain config structs. Load fetches the resource and
 * hands the parsed JSON to FromJson, which runs ReadProduct over the "Products" array; ReadProduct
 * in turn uses ReadPrice for the main price and for each additional one.
 */
#include "shop/virtual_products/virtual_products_list_config.h"

#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::VirtualProducts {
namespace {

using Json = nlohmann::ordered_json;
using Fields = engine::JsonFields<Json>;

ProductPrice ReadPrice(const Json& json, const std::string& name) {
  const Fields fields(json, name);
  ProductPrice price;
  fields.Read("Currency", price.Currency);
  fields.Read("Price", price.Price);
  return price;
}

VirtualProductConfig ReadProduct(const Json& json, const std::string& name) {
  const Fields fields(json, name);
  VirtualProductConfig product;
  fields.Read("Id", product.Id);
  // The main price is optional: without the member the product keeps its default-constructed one.
  // For a record named "X" the nested one is named "X.MainCurrencyPrice".
  if (fields.Has("MainCurrencyPrice"))
    product.MainCurrencyPrice = ReadPrice(fields.At("MainCurrencyPrice"), name + ".MainCurrencyPrice");
  fields.ReadArray("AdditionalCurrencies", product.AdditionalCurrencies, ReadPrice);
  return product;
}

}  // namespace

VirtualProductsListConfig VirtualProductsListConfig::FromJson(const Json& json, std::string assetName) {
  const Fields fields(json, assetName);
  VirtualProductsListConfig list;
  fields.ReadArray("Products", list.Products, ReadProduct);
  // Moved only after the products are read, since `fields` was built from assetName.
  list.AssetName = std::move(assetName);
  return list;
}

VirtualProductsListConfig VirtualProductsListConfig::Load(std::string_view resourcePath) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json)
    throw std::runtime_error("Could not load the product list \"" + std::string(resourcePath) +
                             "\": the resource is missing or unreadable");
  // "Configs/Castles" gives "Castles"; a path without a slash is used whole.
  const auto slash = resourcePath.find_last_of('/');
  return FromJson(*json, std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1)));
}

}  // namespace Plumvale2::VirtualProducts
