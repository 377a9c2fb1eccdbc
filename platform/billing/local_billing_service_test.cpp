/*
 * Checks the local store through its public calls, with a fixture that gives each test its own
 * temporary data folder. A test buys, calls Update to let queued results and reports run, then
 * compares the outcome with the transactions the handler collected. Opening the store again on the
 * same folder plays the part of a restart. The last test covers catalogue parsing alone and needs
 * no store.
 */
#include "platform/billing/local_billing_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

class LocalBillingServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderrEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "billing-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // Must come before Open, since the store works out its file path while being constructed.
    engine::Application::SetPersistentDataPath(folder);
    Open();
  }
  void TearDown() override {
    // The store goes first so that it isn't still using the folder when that is removed.
    store.reset();
    ServiceFault::ResetForTests();
    std::filesystem::remove_all(folder);
  }
  // A new run on the same files.
  void Open() {
    store = std::make_unique<LocalBillingService>(std::vector<StoreProduct>{{"gems", true, "$1.99", "Gems"}, {"noads", false, "$4.99", "No Ads"}});
    // `answer` is read at each report, so a test can change the game's reply without setting a new
    // handler.
    store->SetPurchaseHandler([this](const StoreTransaction& t) {
      reported.push_back(t);
      return answer;
    });
  }
  struct Outcome {
    bool called = false;
    bool success = false;
    BillingFailure failure = BillingFailure::None;
  };
  // Buys under a scripted fault and returns the outcome after one update. The check before the
  // update holds the rule that a result never arrives inside BuyProduct.
  Outcome Buy(const std::string& id, const std::string& fault) {
    ServiceFault::SetForTests("billing", fault);
    // Shared with the callback, so the outcome stays valid for as long as the store keeps the
    // callback.
    auto outcome = std::make_shared<Outcome>();
    store->BuyProduct(id, [outcome](bool ok, BillingFailure f) { *outcome = {true, ok, f}; }, 300);
    EXPECT_FALSE(outcome->called) << "results wait for the next update";
    // Zero seconds runs the queued work without using up any buy's time.
    store->Update(0);
    return *outcome;
  }

  std::filesystem::path folder;
  std::unique_ptr<LocalBillingService> store;
  std::vector<StoreTransaction> reported;
  PurchaseAnswer answer = PurchaseAnswer::Complete;
};

// Runs each scripted fault against one store and checks the result, the number of reports and the
// receipt.
TEST_F(LocalBillingServiceTest, ScriptedOutcomesReportOnceAndDeliverOnlyPurchases) {
  struct Case {
    std::string fault;
    std::string product;
    bool success;
    BillingFailure failure;
    int deliveries;
    bool receiptValid;
  };
  // The rows share a store, so the successful ones use the consumable gems, which can be sold
  // repeatedly. The "owned" row therefore tests the script, not real ownership, and "buy" with an
  // unknown id shows that the catalogue check wins. Where no delivery is expected, the receipt
  // column isn't read.
  const std::vector<Case> cases = {
      {"cancel", "gems", false, BillingFailure::UserCancelled, 0, false},
      {"declined", "gems", false, BillingFailure::PaymentDeclined, 0, false},
      {"network", "gems", false, BillingFailure::NetworkUnavailable, 0, false},
      {"unavailable", "gems", false, BillingFailure::ProductUnavailable, 0, false},
      {"buy", "unknown", false, BillingFailure::ProductUnavailable, 0, false},
      {"owned", "gems", false, BillingFailure::AlreadyOwned, 0, false},
      {"pending", "gems", false, BillingFailure::PurchasePending, 0, false},
      {"buy", "gems", true, BillingFailure::None, 1, true},
      {"invalid_receipt", "gems", true, BillingFailure::None, 1, false},
      {"duplicate", "gems", true, BillingFailure::None, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault + " " + c.product);
    reported.clear();
    const Outcome outcome = Buy(c.product, c.fault);
    EXPECT_TRUE(outcome.called);
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.failure, c.failure);
    ASSERT_EQ(static_cast<int>(reported.size()), c.deliveries);
    for (const auto& t : reported) {
      // For "duplicate" both reports must carry one id, since it is one purchase told twice.
      EXPECT_EQ(t.transactionId, reported.front().transactionId);
      EXPECT_EQ(store->ValidateReceipt(t), c.receiptValid);
    }
  }
}

// The fixture's store draws no dialog, so AnswerDialog takes the place of the buttons.
TEST_F(LocalBillingServiceTest, DialogBuysOrCancels) {
  ServiceFault::SetForTests("billing", "");
  Outcome outcome;
  store->BuyProduct("gems", [&](bool ok, BillingFailure f) { outcome = {true, ok, f}; }, 300);
  EXPECT_EQ(store->DialogProduct(), "gems");
  store->AnswerDialog(false);
  store->Update(0);
  EXPECT_EQ(outcome.failure, BillingFailure::UserCancelled);
  // Empty because answering removes the buy from the waiting list.
  EXPECT_FALSE(store->DialogProduct());
  store->BuyProduct("gems", [&](bool ok, BillingFailure f) { outcome = {true, ok, f}; }, 300);
  store->AnswerDialog(true);
  store->Update(0);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(reported.size(), 1u);
}

// A timeout settles the result but not the purchase: approval afterwards still delivers a
// transaction.
TEST_F(LocalBillingServiceTest, DeferredTimesOutThenCompletes) {
  int calls = 0;
  bool success = true;
  BillingFailure failure = BillingFailure::None;
  ServiceFault::SetForTests("billing", "deferred");
  store->BuyProduct("gems", [&](bool ok, BillingFailure f) { ++calls, success = ok, failure = f; }, 300);
  // 300 - 299 leaves 1 second, so nothing is due yet; the next update takes it to exactly 0, which
  // counts as timed out.
  store->Update(299);
  EXPECT_EQ(calls, 0);
  store->Update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(success);
  EXPECT_EQ(failure, BillingFailure::TimedOut);
  EXPECT_TRUE(reported.empty());
  store->CompleteDeferred();
  store->Update(0);
  // The approval must not call the result again, so the purchase shows up only in `reported`.
  EXPECT_EQ(calls, 1) << "the result is reported once";
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(store->ValidateReceipt(reported[0]));
}

// Follows two purchases over two restarts: answered Pending, reported again and completed, then no
// longer reported.
TEST_F(LocalBillingServiceTest, PendingTransactionsComeBackUntilFinishedAndRestoreReturnsOwned) {
  answer = PurchaseAnswer::Pending;
  Buy("gems", "buy");
  Buy("noads", "buy");
  ASSERT_EQ(reported.size(), 2u);
  const std::string gems = reported[0].transactionId;
  answer = PurchaseAnswer::Complete;
  reported.clear();
  Open();  // the next start
  // Both come back here and are answered Complete, which finishes them on disk before the next
  // Open.
  store->Update(0);
  ASSERT_EQ(reported.size(), 2u);
  reported.clear();
  Open();
  store->Update(0);
  EXPECT_TRUE(reported.empty()) << "finished ones are not reported at start";
  // Both are finished by now, but gems is consumable, so only noads returns. The empty callback
  // shows that `done` is optional.
  store->RestorePurchases(nullptr);
  store->Update(0);
  ASSERT_EQ(reported.size(), 1u) << "restore returns the owned non-consumable";
  EXPECT_EQ(reported[0].productId, "noads");
  // Ownership now comes from the kept noads transaction, while the "buy" script alone would have
  // succeeded.
  EXPECT_EQ(Buy("noads", "buy").failure, BillingFailure::AlreadyOwned);
  EXPECT_EQ(Buy("gems", "buy").success, true) << gems;
}

// Broken JSON must not stop the store from opening: it starts empty and the old content stays
// available under another name.
TEST_F(LocalBillingServiceTest, UnreadableTransactionsAreMovedAside) {
  store.reset();
  std::ofstream(folder / "platform" / "billing" / "transactions.json") << "{ not json";
  Open();
  EXPECT_TRUE(store->Transactions().empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "platform" / "billing" / "transactions.json.unreadable"));
}

TEST(LocalBillingCatalogueTest, ReadsEachProductWithItsStoreTitleOrItsId) {
  const auto products = LocalBillingService::ParseCatalogue(nlohmann::ordered_json::parse(R"({"products": [
    {"id": "gems", "priceText": "$1.99", "title": "Handful of Gems"},
    {"id": "noads", "consumable": false}]})"));
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0].title, "Handful of Gems");
  EXPECT_TRUE(products[0].consumable);
  EXPECT_EQ(products[1].title, "noads") << "a product the store has no title for shows its id";
  EXPECT_FALSE(products[1].consumable);
  EXPECT_EQ(products[1].priceText, "");

  // Each text breaks one rule: a list that is an object, a missing id, a repeated id, and a title
  // that is a number.
  const std::vector<std::pair<const char*, const char*>> refused = {
      {R"({"products": {}})", "billing catalogue: \"products\" must be a list"},
      {R"({"products": [{"priceText": "$1"}]})", "billing catalogue: every product needs a non-empty \"id\""},
      {R"({"products": [{"id": "gems"}, {"id": "gems"}]})", "billing catalogue: product \"gems\" listed twice"},
      {R"({"products": [{"id": "gems", "title": 5}]})", "billing catalogue: product \"gems\": \"title\" must be text"},
  };
  for (const auto& [text, message] : refused) {
    try {
      LocalBillingService::ParseCatalogue(nlohmann::ordered_json::parse(text));
      // Reached only when nothing was thrown. It doesn't end the test, so the remaining texts are
      // still tried.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message) << text;
    }
  }
}

}  // namespace
}  // namespace platform
