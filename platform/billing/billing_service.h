#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A product the store sells.
struct StoreProduct {
  std::string id;
  bool consumable = true;
  std::string priceText;
  // The store's own name for it, shown on its purchase sheet; the id when the store has none.
  std::string title;
};

// A purchase as the store reports it. An unfinished one is reported again at every start and
// restore until the game finishes it.
struct StoreTransaction {
  std::string transactionId;
  std::string productId;
  bool purchased = true;
  std::string receipt;
  bool finished = false;
};

enum class BillingFailure {
  None,
  UserCancelled,
  PaymentDeclined,
  NetworkUnavailable,
  ProductUnavailable,
  AlreadyOwned,
  PurchasePending,
  TimedOut,
};

const char* BillingFailureName(BillingFailure failure);

// What the game answers to a reported purchase: the store finishes it only on Complete.
enum class PurchaseAnswer { Complete, Pending };

// The platform's billing, as the game calls it. Main thread only: every callback runs from
// Update, never inside the call that caused it.
class IBillingService {
 public:
  using PurchaseHandler = std::function<PurchaseAnswer(const StoreTransaction&)>;
  using BuyResult = std::function<void(bool success, BillingFailure failure)>;

  virtual ~IBillingService() = default;

  virtual const std::vector<StoreProduct>& Products() const = 0;
  // Every unfinished transaction is reported to the handler afterwards.
  virtual void SetPurchaseHandler(PurchaseHandler handler) = 0;
  // The result is reported once; a purchase that is still undecided after `timeoutSeconds`
  // reports TimedOut and may still complete later through the handler.
  virtual void BuyProduct(const std::string& productId, BuyResult result, double timeoutSeconds) = 0;
  // Finishes a transaction the handler answered Pending for.
  virtual void FinishTransaction(const std::string& transactionId) = 0;
  // Reports every unfinished transaction and every owned non-consumable again, then `done`.
  virtual void RestorePurchases(std::function<void(bool)> done) = 0;
  virtual bool ValidateReceipt(const StoreTransaction& transaction) const = 0;
  // Runs what is due; the game calls it every frame with the real time passed.
  virtual void Update(double realSeconds) = 0;
};

}  // namespace platform
