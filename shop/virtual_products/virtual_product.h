#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "shop/virtual_products/virtual_product_config.h"

namespace Plumvale2::VirtualProducts {

// A product that can be bought in this run.
class VirtualProduct {
 public:
  explicit VirtualProduct(VirtualProductConfig config) : config(std::move(config)) {}
  VirtualProduct(const VirtualProduct&) = delete;
  VirtualProduct& operator=(const VirtualProduct&) = delete;

  engine::Event<VirtualProduct&> OnBuy;

  const std::string& Id() const { return config.Id; }
  const ProductPrice& MainCurrencyPrice() const { return config.MainCurrencyPrice; }
  const std::vector<ProductPrice>& AdditionalCurrencies() const { return config.AdditionalCurrencies; }

  // Raises OnBuy with this product.
  void Buy() { OnBuy.Invoke(*this); }

 private:
  VirtualProductConfig config;
};

}  // namespace Plumvale2::VirtualProducts
