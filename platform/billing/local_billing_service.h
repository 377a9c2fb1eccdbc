#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/billing/billing_service.h"
#include "platform/call_log.h"

namespace platform {

// The billing stand-in. Products come from a catalogue record {"products": [{"id", "consumable",
// "priceText"}]}. BuyProduct opens the confirm dialog (answered with AnswerDialog) unless the
// setting "billing_fault" scripts the outcome: "buy", "cancel", "declined", "network",
// "unavailable", "owned", "pending", "deferred" (completes at CompleteDeferred, or fails with
// TimedOut first), "invalid_receipt", "duplicate" (reported twice). Transactions are kept
// atomically in <persistent data>/platform/billing/transactions.json; an unreadable file is moved
// aside and logged.
class LocalBillingService final : public IBillingService {
 public:
  static std::vector<StoreProduct> ParseCatalogue(const nlohmann::ordered_json& record);

  // With `showDialog` the confirm dialog is drawn in the window (needs a running engine); without
  // it only AnswerDialog answers it.
  explicit LocalBillingService(std::vector<StoreProduct> products, bool showDialog = false);

  const std::vector<StoreProduct>& Products() const override { return products_; }
  void SetPurchaseHandler(PurchaseHandler handler) override;
  void BuyProduct(const std::string& productId, BuyResult result, double timeoutSeconds) override;
  void FinishTransaction(const std::string& transactionId) override;
  void RestorePurchases(std::function<void(bool)> done) override;
  bool ValidateReceipt(const StoreTransaction& transaction) const override;
  void Update(double realSeconds) override;

  // The open confirm dialog's product, if one is open.
  std::optional<std::string> DialogProduct() const;
  void AnswerDialog(bool buy);
  // The deferred purchase is approved.
  void CompleteDeferred();
  std::vector<StoreTransaction> Transactions() const { return transactions_; }
  const CallLog& Calls() const { return calls_; }

 private:
  struct PendingBuy {
    std::string productId;
    BuyResult result;
    double timeLeft = 0;
    bool deferred = false;
    bool answered = false;
  };

  const StoreProduct* Find(const std::string& productId) const;
  StoreTransaction* FindTransaction(const std::string& transactionId);
  void Purchase(const std::shared_ptr<PendingBuy>& buy, bool validReceipt, int deliveries);
  void Answer(const std::shared_ptr<PendingBuy>& buy, bool success, BillingFailure failure);
  void Deliver(const std::string& transactionId);
  void Load();
  void Save() const;

  std::vector<StoreProduct> products_;
  CallLog calls_;
  std::filesystem::path file_;
  std::vector<StoreTransaction> transactions_;
  int nextId_ = 1;
  PurchaseHandler handler_;
  std::deque<std::function<void()>> due_;
  std::vector<std::shared_ptr<PendingBuy>> buys_;
  const bool showDialog_;
  // Dialog answers that arrive after this service went check it through this.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
