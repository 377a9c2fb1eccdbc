#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/task.h"
#include "shop/virtual_products/virtual_product.h"
#include "shop/virtual_products/virtual_products_list_config.h"

namespace Plumvale2::VirtualProducts {

// One-time goods priced in the game's own credits, kept in modules named after their lists.
// Main thread only.
class IVirtualProductService {
 public:
  virtual ~IVirtualProductService() = default;

  virtual void Init() = 0;
  // Registers the list as the module named after the asset; completes once every product has
  // been looked up in the database. Products bought in an earlier run are left out.
  virtual engine::Task<void> RegisterProducts(VirtualProductsListConfig productsListConfig) = 0;
  // The module's products in registration order; std::out_of_range for a module never registered.
  virtual std::vector<std::shared_ptr<VirtualProduct>> GetProducts(const std::string& moduleName) const = 0;
  // True when the product was paid for and stored; false when the wallet cannot pay every price
  // or the product was bought already. std::out_of_range for an unknown module or product.
  virtual bool BuyProduct(const std::string& moduleName, const std::string& productId) = 0;
};

}  // namespace Plumvale2::VirtualProducts
