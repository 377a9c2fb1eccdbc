/*
 * Turns product lists into the module library and stores sales as database rows. AddProducts
 * checks a whole list, then passes each config to CreateVirtualProduct, which reads its row and
 * yields null for a product already sold. Each new product gets an OnBuy handler that writes its
 * row, so raising that event is what makes a sale lasting.
 */
#include "shop/virtual_products/products_persistence_manager.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/spawn.h"
#include "shop/virtual_products/virtual_product_drm.h"

namespace Plumvale2::VirtualProducts::Persistence {
namespace {

void WritePurchase(KorvixGames::Database::IDatabase& database, const std::string& id) {
  // The insert is started but not awaited, so the caller goes on before its outcome is known. It
  // must also replace a row whose WasBought is false, since such a product is still on sale.
  engine::Spawn(database.InsertData(VirtualProductDRM{id, true}), "VirtualProductDRM row " + id);
}

// Whatever would let a purchase pay the wrong amount fails here, before anything is paid.
void CheckProducts(const std::string& module, const VirtualProductsListConfig& list,
                   const ProductsPersistenceManager::Module* existing) {
  std::set<std::string> ids;
  for (const auto& product : list.Products) {
    const std::string where = "Product list \"" + module + "\", product \"" + product.Id + "\": ";
    // The set catches a repeat inside this list; `existing` catches an id that an earlier call put
    // into the same module.
    if (!ids.insert(product.Id).second || (existing && existing->byId.count(product.Id)))
      throw std::invalid_argument(where + "the id is there twice");
    // Starts anew for each product, so two products may both cost "SC". Within one product, prices
    // of 10 and 5 in the same currency could each pass against a balance of 12 although 15 is due.
    std::set<std::string> currencies;
    const auto checkPrice = [&](const ProductPrice& price) {
      // NaN compares false with everything, so the test for below 0 alone would let it through. A
      // negative price would turn the debit into a gift.
      if (!std::isfinite(price.Price) || price.Price < 0)
        throw std::invalid_argument(where + "the price in \"" + price.Currency + "\" is not a finite amount of 0 or more");
      if (!currencies.insert(price.Currency).second)
        throw std::invalid_argument(where + "the currency \"" + price.Currency + "\" is priced twice");
    };
    checkPrice(product.MainCurrencyPrice);
    for (const auto& price : product.AdditionalCurrencies) checkPrice(price);
  }
}

}  // namespace

ProductsPersistenceManager::ProductsPersistenceManager(std::shared_ptr<KorvixGames::Database::IDatabase> database)
    : database(std::move(database)) {
  if (!this->database) throw std::invalid_argument("ProductsPersistenceManager: the database can not be null");
}

engine::Task<void> ProductsPersistenceManager::AddProducts(std::string module,
                                                           VirtualProductsListConfig productsListConfig) {
  const auto found = virtualProductsLib.find(module);
  CheckProducts(module, productsListConfig, found == virtualProductsLib.end() ? nullptr : &found->second);
  // Creates the module even when the list is empty or every product was sold, so asking for it
  // later gives an empty list instead of an error.
  virtualProductsLib.try_emplace(module);
  for (auto& config : productsListConfig.Products) {
    auto product = co_await CreateVirtualProduct(config);
    if (!product) continue;
    auto& entries = virtualProductsLib[module];
    // Checked again because another registration of the same module may have added this id while
    // the read was awaited. It throws before `ordered` changes, which keeps both containers in
    // step.
    if (!entries.byId.emplace(product->Id(), product).second)
      throw std::invalid_argument("Product list \"" + module + "\", product \"" + product->Id() +
                                  "\": the id is there twice");
    entries.ordered.push_back(std::move(product));
  }
}

engine::Task<std::shared_ptr<VirtualProduct>> ProductsPersistenceManager::CreateVirtualProduct(
    VirtualProductConfig productConfig) {
  const auto row = co_await database->GetObjectOrDefault<VirtualProductDRM>(IdKey, productConfig.Id);
  if (row && row->WasBought) co_return nullptr;
  auto product = std::make_shared<VirtualProduct>(std::move(productConfig));
  // The product may outlive this manager in a caller's hands: the handler holds the database only.
  product->OnBuy.Add([database = database](VirtualProduct& bought) { WritePurchase(*database, bought.Id()); });
  co_return product;
}

void ProductsPersistenceManager::PersistPurchase(const VirtualProduct& product) { WritePurchase(*database, product.Id()); }

}  // namespace Plumvale2::VirtualProducts::Persistence
