/*
 * Simulates a store on the local machine: a purchase becomes a transaction that is saved before
 * the game hears of it, and all news reaches the game through the due_ queue. Calls such as buying
 * and restoring append work there, and Update runs it in order, so a purchase's result comes
 * before its report to the handler. Undecided buys wait in buys_ for a dialog answer, an approval
 * or their timeout. Finished transactions are kept, because restoring and the ownership check read
 * them.
 */
#include "platform/billing/local_billing_service.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/application.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "platform/billing/billing_confirm_overlay.h"
#include "platform/service_fault.h"

namespace platform {

namespace {
constexpr const char* kService = "billing";

// The receipt is derived from the two ids alone, so ValidateReceipt can rebuild and compare it
// without stored state: T5000-1 and gems give "receipt:T5000-1:gems".
std::string ReceiptFor(const std::string& transactionId, const std::string& productId) {
  return "receipt:" + transactionId + ":" + productId;
}
}  // namespace

const char* BillingFailureName(BillingFailure failure) {
  switch (failure) {
    case BillingFailure::None: return "None";
    case BillingFailure::UserCancelled: return "UserCancelled";
    case BillingFailure::PaymentDeclined: return "PaymentDeclined";
    case BillingFailure::NetworkUnavailable: return "NetworkUnavailable";
    case BillingFailure::ProductUnavailable: return "ProductUnavailable";
    case BillingFailure::AlreadyOwned: return "AlreadyOwned";
    case BillingFailure::PurchasePending: return "PurchasePending";
    case BillingFailure::TimedOut: return "TimedOut";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

// Builds the whole list or throws at the first bad entry, so a caller never gets part of a
// catalogue. A missing "consumable" means true, and a missing price is empty text.
std::vector<StoreProduct> LocalBillingService::ParseCatalogue(const nlohmann::ordered_json& record) {
  std::vector<StoreProduct> products;
  if (!record.is_object() || !record.contains("products") || !record["products"].is_array())
    throw std::runtime_error("billing catalogue: \"products\" must be a list");
  for (const auto& entry : record["products"]) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty())
      throw std::runtime_error("billing catalogue: every product needs a non-empty \"id\"");
    StoreProduct product;
    product.id = entry["id"].get<std::string>();
    product.consumable = entry.value("consumable", true);
    product.priceText = entry.value("priceText", std::string());
    // Checked by hand so that the error names the product at fault.
    if (entry.contains("title") && !entry["title"].is_string())
      throw std::runtime_error("billing catalogue: product \"" + product.id + "\": \"title\" must be text");
    product.title = entry.value("title", std::string());
    if (product.title.empty()) product.title = product.id;
    // Ids must be unique because Find returns the first match, which would hide a later product
    // with the same id.
    for (const auto& other : products)
      if (other.id == product.id) throw std::runtime_error("billing catalogue: product \"" + product.id + "\" listed twice");
    products.push_back(std::move(product));
  }
  return products;
}

// The file's path comes from calls_.Folder(), so calls_ has to stay declared before file_ in the
// class: members are initialised in declaration order.
LocalBillingService::LocalBillingService(std::vector<StoreProduct> products, bool showDialog)
    : products_(std::move(products)),
      calls_(kService),
      file_(calls_.Folder() / "transactions.json"),
      showDialog_(showDialog) {
  Load();
}

const StoreProduct* LocalBillingService::Find(const std::string& productId) const {
  for (const auto& product : products_)
    if (product.id == productId) return &product;
  return nullptr;
}

// The pointer goes into transactions_, so it is good only until the next purchase adds to that
// vector.
StoreTransaction* LocalBillingService::FindTransaction(const std::string& transactionId) {
  for (auto& transaction : transactions_)
    if (transaction.transactionId == transactionId) return &transaction;
  return nullptr;
}

// Queues a report for each transaction the game hasn't finished, which is how purchases left over
// from an earlier run come back. The reports run at the next Update and use whichever handler is
// set then.
void LocalBillingService::SetPurchaseHandler(PurchaseHandler handler) {
  calls_.Record("SetPurchaseHandler");
  handler_ = std::move(handler);
  for (const auto& transaction : transactions_)
    if (!transaction.finished) Deliver(transaction.transactionId);
}

// Decides the outcome at once when the fault setting scripts one, and otherwise parks the buy in
// buys_. Even an immediate outcome is only queued, so `result` never runs inside this call.
void LocalBillingService::BuyProduct(const std::string& productId, BuyResult result, double timeoutSeconds) {
  const std::string fault = ServiceFault::Get(kService);
  calls_.Record("BuyProduct", {{"productId", productId}, {"fault", fault}, {"timeout", timeoutSeconds}});
  auto buy = std::make_shared<PendingBuy>();
  buy->productId = productId;
  buy->result = std::move(result);
  buy->timeLeft = timeoutSeconds;
  const StoreProduct* product = Find(productId);
  // An unknown product is refused before the other scripts are looked at, so "buy" can't sell
  // something outside the catalogue.
  if (!product || fault == "unavailable") return Answer(buy, false, BillingFailure::ProductUnavailable);
  // A non-consumable counts as owned from its first transaction, finished or not. Consumables skip
  // the check and can be bought again.
  const bool owned = !product->consumable && std::any_of(transactions_.begin(), transactions_.end(), [&](const auto& t) {
                       return t.productId == productId;
                     });
  if (owned || fault == "owned") return Answer(buy, false, BillingFailure::AlreadyOwned);
  if (fault == "cancel") return Answer(buy, false, BillingFailure::UserCancelled);
  if (fault == "declined") return Answer(buy, false, BillingFailure::PaymentDeclined);
  if (fault == "network") return Answer(buy, false, BillingFailure::NetworkUnavailable);
  if (fault == "pending") return Answer(buy, false, BillingFailure::PurchasePending);
  if (fault == "buy") return Purchase(buy, true, 1);
  if (fault == "invalid_receipt") return Purchase(buy, false, 1);
  if (fault == "duplicate") return Purchase(buy, true, 2);
  // What is left is either deferred or waits for the dialog; a fault text that matches none of the
  // names above also ends up at the dialog.
  buy->deferred = fault == "deferred";
  buys_.push_back(std::move(buy));
  if (!buys_.back()->deferred && showDialog_) {
    // The dialog can outlive this service. The weak token expires with alive_, and the callback
    // then leaves `this` alone.
    std::weak_ptr<int> token = alive_;
    BillingConfirmOverlay::Show(product->title.empty() ? productId : product->title, product->priceText, [this, token](bool answer) {
      if (!token.expired()) AnswerDialog(answer);
    });
  }
}

// Settles a buy once: later calls for the same buy do nothing, which keeps a deferred purchase
// from reporting success after it has reported TimedOut.
void LocalBillingService::Answer(const std::shared_ptr<PendingBuy>& buy, bool success, BillingFailure failure) {
  if (buy->answered) return;
  buy->answered = true;
  calls_.Record("BuyResult", {{"productId", buy->productId}, {"success", success}, {"failure", BillingFailureName(failure)}});
  due_.push_back([result = buy->result, success, failure] {
    if (result) result(success, failure);
  });
}

// Records a sale and queues its news. With two deliveries the same transaction id is reported
// twice, which lets the game's handling of repeats be exercised.
void LocalBillingService::Purchase(const std::shared_ptr<PendingBuy>& buy, bool validReceipt, int deliveries) {
  StoreTransaction transaction;
  // The time part keeps ids unique even after the kept transactions were lost.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // At 5000 ms with nextId_ 1 the id is "T5000-1", and the save below stores 2 as the next number.
  transaction.transactionId = "T" + std::to_string(now.count()) + "-" + std::to_string(nextId_++);
  transaction.productId = buy->productId;
  transaction.receipt = validReceipt ? ReceiptFor(transaction.transactionId, transaction.productId) : "forged";
  transactions_.push_back(transaction);
  // Saved before anything is queued, so a run that ends before the next Update still finds the
  // purchase unfinished at the next start.
  Save();
  Answer(buy, true, BillingFailure::None);
  for (int i = 0; i < deliveries; ++i) Deliver(transaction.transactionId);
}

// Queues the id rather than the transaction, because the vector may have grown or the record
// changed by the time the work runs. If no handler is set then, nothing is reported and the
// transaction stays unfinished.
void LocalBillingService::Deliver(const std::string& transactionId) {
  due_.push_back([this, transactionId] {
    StoreTransaction* transaction = FindTransaction(transactionId);
    if (!transaction || !handler_) return;
    // The handler gets a copy since it may call back into this service and make transactions_
    // reallocate.
    const StoreTransaction copy = *transaction;
    calls_.Record("PurchaseReported", {{"transactionId", copy.transactionId}, {"productId", copy.productId}});
    const PurchaseAnswer answer = handler_(copy);
    calls_.Record("PurchaseAnswered", {{"transactionId", copy.transactionId},
                                       {"answer", answer == PurchaseAnswer::Complete ? "complete" : "pending"}});
    if (answer == PurchaseAnswer::Complete) FinishTransaction(copy.transactionId);
  });
}

// Marks the transaction and saves. An unknown id or a repeated call is recorded in the call log
// but changes nothing, so restoring an owned product can be answered Complete again.
void LocalBillingService::FinishTransaction(const std::string& transactionId) {
  StoreTransaction* transaction = FindTransaction(transactionId);
  calls_.Record("FinishTransaction", {{"transactionId", transactionId}, {"known", transaction != nullptr}});
  if (!transaction || transaction->finished) return;
  transaction->finished = true;
  Save();
}

// Reports what is unfinished plus finished non-consumables still in the catalogue; finished
// consumables are used up and stay out. `done` is queued last, so it runs after these reports.
void LocalBillingService::RestorePurchases(std::function<void(bool)> done) {
  calls_.Record("RestorePurchases");
  for (const auto& transaction : transactions_) {
    const StoreProduct* product = Find(transaction.productId);
    const bool ownedForGood = transaction.finished && product && !product->consumable;
    if (!transaction.finished || ownedForGood) Deliver(transaction.transactionId);
  }
  due_.push_back([done = std::move(done)] {
    if (done) done(true);
  });
}

bool LocalBillingService::ValidateReceipt(const StoreTransaction& transaction) const {
  return transaction.receipt == ReceiptFor(transaction.transactionId, transaction.productId);
}

std::optional<std::string> LocalBillingService::DialogProduct() const {
  for (const auto& buy : buys_)
    if (!buy->deferred && !buy->answered) return buy->productId;
  return std::nullopt;
}

// Settles the oldest undecided buy that isn't deferred, the same one DialogProduct names. With
// none waiting, for instance after a timeout, only the call is recorded.
void LocalBillingService::AnswerDialog(bool buy) {
  calls_.Record("AnswerDialog", {{"buy", buy}});
  for (auto it = buys_.begin(); it != buys_.end(); ++it) {
    if ((*it)->deferred || (*it)->answered) continue;
    // This copy keeps the buy alive once its entry is erased.
    auto pending = *it;
    buys_.erase(it);
    if (buy) Purchase(pending, true, 1);
    else Answer(pending, false, BillingFailure::UserCancelled);
    return;
  }
}

// Approves the oldest deferred buy, even one that already timed out. In that case Answer stays
// silent and the game learns of the purchase through its handler alone.
void LocalBillingService::CompleteDeferred() {
  calls_.Record("CompleteDeferred");
  for (auto it = buys_.begin(); it != buys_.end(); ++it) {
    if (!(*it)->deferred) continue;
    auto pending = *it;
    buys_.erase(it);
    Purchase(pending, true, 1);
    return;
  }
}

// Counts down the undecided buys first, so a timeout found here is reported in this same call. A
// buy of 300 seconds updated by 299 has 1 left, and another 1 brings it to 0, which times out.
void LocalBillingService::Update(double realSeconds) {
  for (auto& buy : buys_) {
    if (buy->answered) continue;
    buy->timeLeft -= realSeconds;
    if (buy->timeLeft <= 0) Answer(buy, false, BillingFailure::TimedOut);
  }
  // Timed-out dialogs close; a deferred purchase stays to complete later.
  buys_.erase(std::remove_if(buys_.begin(), buys_.end(), [](const auto& b) { return b->answered && !b->deferred; }),
              buys_.end());
  // Swapping the queue out means work added by a callback waits for the next Update, so a callback
  // that buys again can't extend this loop.
  std::deque<std::function<void()>> due;
  due.swap(due_);
  for (auto& work : due) work();
}

// Restores transactions and the id counter. A missing file is a normal first start and leaves the
// defaults; any parse or field error goes to the handler below, which starts with no transactions.
void LocalBillingService::Load() {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto record = nlohmann::json::parse(text.str());
    // Rows are gathered apart so that a bad one doesn't leave half a list in transactions_.
    std::vector<StoreTransaction> loaded;
    for (const auto& row : record.at("transactions")) {
      StoreTransaction t;
      t.transactionId = row.at("transactionId").get<std::string>();
      t.productId = row.at("productId").get<std::string>();
      t.receipt = row.at("receipt").get<std::string>();
      t.finished = row.at("finished").get<bool>();
      loaded.push_back(std::move(t));
    }
    transactions_ = std::move(loaded);
    nextId_ = record.at("nextId").get<int>();
  } catch (const std::exception& e) {
    const auto aside = file_.string() + ".unreadable";
    std::filesystem::rename(file_, aside, error);
    engine::Log::Warning("billing: unreadable transactions moved to " + aside + ": " + e.what());
    // Needed because a bad "nextId" throws after the rows have already been moved in.
    transactions_.clear();
  }
}

void LocalBillingService::Save() const {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& t : transactions_)
    rows.push_back({{"transactionId", t.transactionId}, {"productId", t.productId}, {"receipt", t.receipt},
                    {"finished", t.finished}});
  const nlohmann::json record = {{"nextId", nextId_}, {"transactions", rows}};
  engine::AtomicFile::Write(file_, record.dump(2));
}

}  // namespace platform
