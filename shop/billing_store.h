#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/task.h"
#include "foundation/product.h"
#include "platform/billing/billing_service.h"

namespace KorvixGames {
class IAnalytics;
class ICredits;
class ILogger;
namespace Database {
class IDatabase;
class IDatabaseProvider;
}  // namespace Database
}  // namespace KorvixGames

namespace KorvixGames::Billing {

// The game's side of the platform billing. A reported purchase is verified (a product the store
// sells, a transaction id, purchased, receipt accepted) and handed to the purchase-ended callback
// once per transaction: for a consumable the grant, its row of granted transactions and the
// wallet's balances reach the database in one request, and the store hears "complete" only once
// that request is on file, so a kill at any step neither loses nor doubles it. A non-consumable
// is handed over at every report (restores re-apply it; its grant must be idempotent). The
// callback returns false for a product it cannot grant, which then stays unfinished.
class BillingStore {
 public:
  using PurchaseEnded = std::function<bool(const Product&)>;
  using BuyResult = std::function<void(bool success, const std::string& failureReason)>;
  static constexpr const char* kPurchaseEvent = "iap_purchase";
  static constexpr const char* kTag = "BillingStore";

  struct ProductMetadata {
    std::string localizedPriceString;
  };
  struct StoreListing {
    std::string id;
    std::optional<ProductMetadata> metadata;
  };

  BillingStore(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<ILogger> logger, PurchaseEnded purchaseEnded,
               std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<ICredits> credits,
               std::shared_ptr<platform::IBillingService> billing);
  ~BillingStore();
  BillingStore(const BillingStore&) = delete;
  BillingStore& operator=(const BillingStore&) = delete;

  // Reads the granted transactions, then listens to the store (which reports what is unfinished).
  engine::Task<void> Init();
  void BuyProduct(const std::string& productId, BuyResult result, double timeoutSeconds);
  std::vector<StoreListing> Products() const;
  void RestorePurchases(std::function<void(bool)> completion);
  // Lets the store report what is due; call every frame with the real time passed.
  void Update(double realSeconds);

 private:
  struct State;
  platform::PurchaseAnswer OnPurchase(const platform::StoreTransaction& transaction);

  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<ILogger> logger;
  PurchaseEnded purchaseEnded;
  std::shared_ptr<Database::IDatabaseProvider> databaseProvider;
  std::shared_ptr<ICredits> credits;
  std::shared_ptr<platform::IBillingService> billing;
  std::shared_ptr<Database::IDatabase> database;
  // Shared with the write callbacks, which may outlive this store.
  std::shared_ptr<State> state;
};

}  // namespace KorvixGames::Billing
