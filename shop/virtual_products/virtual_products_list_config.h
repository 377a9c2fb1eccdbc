#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shop/virtual_products/virtual_product_config.h"

namespace Plumvale2::VirtualProducts {

// The products of one module, in offer order. The asset's own name is the module's name.
struct VirtualProductsListConfig {
  std::string AssetName;
  std::vector<VirtualProductConfig> Products;

  // Throws engine::JsonRecordError for a member of the wrong type.
  static VirtualProductsListConfig FromJson(const nlohmann::ordered_json& json, std::string assetName);
  // Named after the resource path's last part; std::runtime_error when the resource is missing.
  static VirtualProductsListConfig Load(std::string_view resourcePath);
};

}  // namespace Plumvale2::VirtualProducts
