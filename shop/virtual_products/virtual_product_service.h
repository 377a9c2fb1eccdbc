#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/i_analytics.h"
#include "shop/virtual_products/i_virtual_product_service.h"
#include "shop/virtual_products/products_persistence_manager.h"
#include "storage/i_credits.h"
#include "storage/i_database.h"

namespace Plumvale2::VirtualProducts {

// A purchase's debits, the wallet's balances and the product's row reach the database in one
// request, so a kill keeps all of them or none. A product is sold once: bought in this run, it
// is refused (false) rather than charged again; bought in an earlier run, it is not registered.
class VirtualProductService final : public IVirtualProductService {
 public:
  static constexpr const char* VirtualProductPlacement = "Virtual_Products";

  // std::invalid_argument for a null service.
  VirtualProductService(std::shared_ptr<KorvixGames::Database::IDatabase> database,
                        std::shared_ptr<KorvixGames::ICredits> credits,
                        std::shared_ptr<KorvixGames::IAnalytics> analytics);

  void Init() override {}
  engine::Task<void> RegisterProducts(VirtualProductsListConfig productsListConfig) override;
  std::vector<std::shared_ptr<VirtualProduct>> GetProducts(const std::string& moduleName) const override;
  bool BuyProduct(const std::string& moduleName, const std::string& productId) override;

 private:
  Persistence::ProductsPersistenceManager persistenceManager;
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<KorvixGames::IAnalytics> analytics;
  std::set<std::string> boughtThisRun;
};

}  // namespace Plumvale2::VirtualProducts
