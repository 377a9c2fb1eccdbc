/*
 * Turns purchase reports from the platform billing into grants that are neither lost nor repeated.
 * Init loads the ids granted in earlier runs and only then installs OnPurchase as the handler. For
 * a consumable, OnPurchase grants, queues the write and answers Pending; a spawned task waits for
 * that write and finishes the transaction with the store. The two id sets in State tell a grant
 * still being written from one already on file, which decides the answer to a repeated report.
 */
#include "shop/billing_store.h"

#include <exception>
#include <utility>

#include "engine/spawn.h"
#include "foundation/i_analytics.h"
#include "foundation/i_logger.h"
#include "shop/granted_transaction_drm.h"
#include "storage/i_credits.h"
#include "storage/i_database.h"
#include "storage/i_database_provider.h"
#include "storage/one_request_scope.h"

namespace KorvixGames::Billing {

struct BillingStore::State {
  // Filled before the write ends, so it can hold ids that stored lacks, but not the reverse.
  std::set<std::string> granted;  // granted in memory (this run or on file)
  std::set<std::string> stored;   // granted and on file
  std::shared_ptr<platform::IBillingService> billing;
  std::shared_ptr<ILogger> logger;
};

namespace {
// Takes the write and the callback by value, so the coroutine owns both while suspended. A failed
// write becomes false, and the callback runs outside the try so its own exceptions aren't taken
// for a failed write.
engine::Task<void> FinishWhenStored(engine::Task<void> write, std::function<void(bool)> then) {
  bool stored = true;
  try {
    co_await write;
  } catch (const std::exception&) {
    stored = false;
  }
  then(stored);
}
}  // namespace

BillingStore::BillingStore(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<ILogger> logger,
                           PurchaseEnded purchaseEnded, std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                           std::shared_ptr<ICredits> credits, std::shared_ptr<platform::IBillingService> billing)
    : analytics(std::move(analytics)),
      logger(std::move(logger)),
      purchaseEnded(std::move(purchaseEnded)),
      databaseProvider(std::move(databaseProvider)),
      credits(std::move(credits)),
      billing(std::move(billing)),
      state(std::make_shared<State>()) {
  state->billing = this->billing;
  state->logger = this->logger;
}

BillingStore::~BillingStore() {
  // The handler holds a raw this, and the shared billing service may live longer than this object.
  if (billing) billing->SetPurchaseHandler(nullptr);
}

engine::Task<void> BillingStore::Init() {
  database = databaseProvider->GetDatabase(false);
  // The sets must be full before the handler is installed, or a transaction granted in an earlier
  // run would be granted again. This object must outlive the task, which uses its members after
  // the wait.
  const auto rows = co_await database->GetTable<GrantedTransactionDRM>();
  for (const auto& row : rows) {
    state->granted.insert(row.TransactionId);
    state->stored.insert(row.TransactionId);
  }
  billing->SetPurchaseHandler([this](const platform::StoreTransaction& t) { return OnPurchase(t); });
}

platform::PurchaseAnswer BillingStore::OnPurchase(const platform::StoreTransaction& transaction) {
  using platform::PurchaseAnswer;
  const platform::StoreProduct* storeProduct = nullptr;
  for (const auto& product : billing->Products())
    if (product.id == transaction.productId) storeProduct = &product;

  Product product;
  product.ProductId = transaction.productId;
  product.TransactionId = transaction.transactionId;
  product.Receipt = transaction.receipt;
  if (storeProduct) product.LocalizedPriceString = storeProduct->priceText;

  // The null check comes first and makes storeProduct usable below; the receipt is examined only
  // when the cheaper checks pass.
  const bool valid = storeProduct && !transaction.transactionId.empty() && transaction.purchased &&
                     billing->ValidateReceipt(transaction);
  if (!valid) {
    // Left unfinished: a later report may carry what was missing.
    logger->LogWarning(kTag, "Purchase of \"" + transaction.productId + "\" (" + transaction.transactionId +
                                 ") failed verification; nothing granted");
    analytics->LogPurchase(kPurchaseEvent, product, false);
    return PurchaseAnswer::Pending;
  }

  if (!storeProduct->consumable) {
    if (!purchaseEnded(product)) return PurchaseAnswer::Pending;
    // A transaction already finished is a restore: it is applied again but not logged as a new
    // purchase.
    if (!transaction.finished) analytics->LogPurchase(kPurchaseEvent, product, true);
    return PurchaseAnswer::Complete;
  }

  // If T1 is reported again while its write is running, it is in granted but not in stored, so the
  // answer is Pending and the first write's callback finishes it. Once on file, the answer is
  // Complete.
  if (state->granted.count(transaction.transactionId)) {
    logger->Log(kTag, "Transaction " + transaction.transactionId + " was granted before; not again");
    return state->stored.count(transaction.transactionId) ? PurchaseAnswer::Complete : PurchaseAnswer::Pending;
  }

  // Declared outside the block so the write can be followed after the request scope has closed.
  std::optional<engine::Task<void>> write;
  {
    // The row and the balances must both be saved inside this scope. Balances on file without the
    // row would allow a second grant after a restart; a row without the balances would lose the
    // purchase.
    const Database::OneRequestScope oneRequest;
    // On refusal the id enters neither set, so a later report tries the grant again.
    if (!purchaseEnded(product)) {
      logger->LogWarning(kTag, "Nothing grants \"" + transaction.productId + "\"; the purchase stays unfinished");
      return PurchaseAnswer::Pending;
    }
    write = database->InsertData(GrantedTransactionDRM{transaction.transactionId, transaction.productId});
    credits->SaveCredits();
  }
  // Recorded before the task is spawned, so a report arriving during the write finds it.
  state->granted.insert(transaction.transactionId);
  analytics->LogPurchase(kPurchaseEvent, product, true);
  engine::Spawn(FinishWhenStored(std::move(*write),
                                 [state = std::weak_ptr<State>(state), id = transaction.transactionId](bool stored) {
                                   auto s = state.lock();
                                   if (!s) return;
                                   // The id stays in granted alone, so repeats in this run get
                                   // Pending without a second grant.
                                   if (!stored) {
                                     s->logger->LogError(kTag, "The grant of " + id + " did not reach the file");
                                     return;
                                   }
                                   s->stored.insert(id);
                                   s->billing->FinishTransaction(id);
                                 }),
                "finish a granted purchase");
  return PurchaseAnswer::Pending;
}

void BillingStore::BuyProduct(const std::string& productId, BuyResult result, double timeoutSeconds) {
  billing->BuyProduct(
      productId,
      [result = std::move(result)](bool success, platform::BillingFailure failure) {
        // An empty result is allowed. The failure name is passed on success too, so callers must
        // look at success first.
        if (result) result(success, platform::BillingFailureName(failure));
      },
      timeoutSeconds);
}

std::vector<BillingStore::StoreListing> BillingStore::Products() const {
  std::vector<StoreListing> listings;
  for (const auto& product : billing->Products()) {
    StoreListing listing{product.id, std::nullopt};
    // A product without a price text is still listed, with no metadata.
    if (!product.priceText.empty()) listing.metadata = ProductMetadata{product.priceText};
    listings.push_back(std::move(listing));
  }
  return listings;
}

void BillingStore::RestorePurchases(std::function<void(bool)> completion) { billing->RestorePurchases(std::move(completion)); }

void BillingStore::Update(double realSeconds) { billing->Update(realSeconds); }

}  // namespace KorvixGames::Billing
