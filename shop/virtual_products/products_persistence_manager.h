#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/task.h"
#include "shop/virtual_products/virtual_product.h"
#include "shop/virtual_products/virtual_products_list_config.h"
#include "storage/i_database.h"

namespace Plumvale2::VirtualProducts::Persistence {

// The products of every registered module that were not bought before this run, and the rows
// of the ones bought.
class ProductsPersistenceManager {
 public:
  static constexpr const char* IdKey = "Id";

  // The products of one module, in registration order and by id.
  struct Module {
    std::vector<std::shared_ptr<VirtualProduct>> ordered;
    std::unordered_map<std::string, std::shared_ptr<VirtualProduct>> byId;
  };

  explicit ProductsPersistenceManager(std::shared_ptr<KorvixGames::Database::IDatabase> database);

  void Init() {}
  const std::map<std::string, Module>& ProductsLib() const { return virtualProductsLib; }

  // Checks every product of the list first: an id repeated in the module, a price that is not
  // finite or is negative, or a currency named twice within one product throws
  // std::invalid_argument naming the module and the product, before anything is read. Then adds
  // each product that has not been bought, one read after the other.
  engine::Task<void> AddProducts(std::string module, VirtualProductsListConfig productsListConfig);
  // The product over `productConfig`, or null when it was bought in an earlier run.
  engine::Task<std::shared_ptr<VirtualProduct>> CreateVirtualProduct(VirtualProductConfig productConfig);
  // Writes {Id, WasBought true}, not awaited; inside the caller's OneRequestScope, if one is open.
  void PersistPurchase(const VirtualProduct& product);

 private:
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::map<std::string, Module> virtualProductsLib;
};

}  // namespace Plumvale2::VirtualProducts::Persistence
