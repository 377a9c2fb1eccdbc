/*
 * Sells registered products for the wallet's credits, each at most once. Registration fills the
 * persistence manager's library, which GetProducts and BuyProduct then read, so it has to come
 * first. BuyProduct makes every check that can refuse a sale before it touches the wallet, then
 * debits, marks the product sold, raises its event and saves. A sold product stays in the library
 * until the next run, and boughtThisRun refuses it until then.
 */
#include "shop/virtual_products/virtual_product_service.h"

#include <stdexcept>

#include "engine/log.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::VirtualProducts {
namespace {

const Persistence::ProductsPersistenceManager::Module& FindModule(
    const std::map<std::string, Persistence::ProductsPersistenceManager::Module>& lib, const std::string& moduleName) {
  const auto found = lib.find(moduleName);
  if (found == lib.end()) throw std::out_of_range("VirtualProductService: no module \"" + moduleName + "\"");
  return found->second;
}

}  // namespace

VirtualProductService::VirtualProductService(std::shared_ptr<KorvixGames::Database::IDatabase> database,
                                             std::shared_ptr<KorvixGames::ICredits> credits,
                                             std::shared_ptr<KorvixGames::IAnalytics> analytics)
    : persistenceManager(std::move(database)), credits(std::move(credits)), analytics(std::move(analytics)) {
  // The parameters share the members' names and have been moved from, so these checks must go
  // through this->.
  if (!this->credits) throw std::invalid_argument("VirtualProductService: the wallet can not be null");
  if (!this->analytics) throw std::invalid_argument("VirtualProductService: analytics can not be null");
}

engine::Task<void> VirtualProductService::RegisterProducts(VirtualProductsListConfig productsListConfig) {
  // Copied out first, because the order in which call arguments are evaluated is not fixed and the
  // move could empty the name.
  const std::string module = productsListConfig.AssetName;
  return persistenceManager.AddProducts(module, std::move(productsListConfig));
}

std::vector<std::shared_ptr<VirtualProduct>> VirtualProductService::GetProducts(const std::string& moduleName) const {
  // The caller gets a copy of the list but shares the products themselves; a later registration
  // does not lengthen that copy.
  return FindModule(persistenceManager.ProductsLib(), moduleName).ordered;
}

bool VirtualProductService::BuyProduct(const std::string& moduleName, const std::string& productId) {
  const auto& module = FindModule(persistenceManager.ProductsLib(), moduleName);
  const auto found = module.byId.find(productId);
  if (found == module.byId.end())
    throw std::out_of_range("VirtualProductService: no product \"" + productId + "\" in module \"" + moduleName + "\"");
  VirtualProduct& product = *found->second;
  // Keyed by the id alone, which relies on ids being unique across modules.
  if (boughtThisRun.count(productId)) {
    engine::Log::Warning("VirtualProductService: \"" + productId + "\" of \"" + moduleName +
                         "\" was bought already; it is not sold again");
    return false;
  }

  // Registration made sure that each currency occurs once.
  KorvixGames::CreditAmounts prices{{product.MainCurrencyPrice().Currency, product.MainCurrencyPrice().Price}};
  for (const auto& price : product.AdditionalCurrencies()) prices.emplace_back(price.Currency, price.Price);
  // The last way out before money moves. All prices are asked about together, so a product is
  // never half paid.
  if (!credits->PlayerHasCredits(prices)) return false;

  // Has to open before the first debit and stay open until the return, so that the debits, the row
  // and the saved balances share one request.
  const KorvixGames::Database::OneRequestScope together;
  for (const auto& [currency, price] : prices) credits->AddCredits(currency, -price, VirtualProductPlacement);
  // Marked before the event, so an OnBuy handler that tries to buy the same product again is
  // refused.
  boughtThisRun.insert(productId);
  // Runs the handler attached at registration, which writes the product's row; without this call
  // the product would be on sale again in the next run.
  product.Buy();
  credits->SaveCredits();
  return true;
}

}  // namespace Plumvale2::VirtualProducts
