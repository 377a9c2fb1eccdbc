/*
 * Checks which analytics calls the shop produces by running the real AnalyticsService over two
 * fake backends that write to one shared journal. The first fixture sends events straight through
 * ShopAnalytics. The second adds a database, a local billing service and a BillingStore, then buys
 * one product under several billing faults. Lines flattens the journal to text, so one comparison
 * covers the calls, their order and their backend.
 */
#include "shop/shop_analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/resources.h"
#include "engine/test_harness.h"
#include "foundation/analytics_service.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "platform/billing/local_billing_service.h"
#include "platform/service_fault.h"
#include "shop/billing_store.h"
#include "storage/database_provider.h"
#include "storage/fake_credits.h"
#include "storage/test_environment.h"

namespace {

using plumtest::FakeAnalyticsSystem;

// Each call becomes backend:operation:name:value, and each parameter follows after a space. A call
// with an empty value and no parameters ends in a colon, as in first:SendEvent:shop_menu:, so an
// unexpected parameter fails the comparison.
std::vector<std::string> Lines(const FakeAnalyticsSystem::Journal& journal) {
  std::vector<std::string> lines;
  for (const auto& call : journal) {
    std::string line = call.backend + ":" + call.operation + ":" + call.name + ":" + call.value;
    for (const auto& parameter : call.parameters) line += " " + parameter.ToString();
    lines.push_back(line);
  }
  return lines;
}

class ShopAnalyticsTest : public testing::Test {
 public:
  // Shared by both backends, so their calls land in one sequence and the order between them can be
  // tested.
  std::shared_ptr<FakeAnalyticsSystem::Journal> journal = std::make_shared<FakeAnalyticsSystem::Journal>();
  std::shared_ptr<KorvixGames::AnalyticsService> analytics =
      std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());

  void SetUp() override {
    analytics->AddAnalyticsSystem(std::make_shared<FakeAnalyticsSystem>("first", journal));
    analytics->AddAnalyticsSystem(std::make_shared<FakeAnalyticsSystem>("second", journal));
  }
};

TEST_F(ShopAnalyticsTest, EveryOpeningSendsShopMenuWithoutParametersToEveryBackend) {
  Plumvale2::IAP::Analytics::ShopAnalytics shopAnalytics(analytics);
  shopAnalytics.LogShopScreenOpened();
  shopAnalytics.LogShopScreenOpened();
  EXPECT_EQ(Lines(*journal), (std::vector<std::string>{"first:SendEvent:shop_menu:", "second:SendEvent:shop_menu:",
                                                       "first:SendEvent:shop_menu:", "second:SendEvent:shop_menu:"}));
}

// Real-money purchases are reported by the billing store, once the purchase is verified.
class PurchaseAnalyticsTest : public ShopAnalyticsTest {
 public:
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<platform::LocalBillingService> billing;
  std::unique_ptr<KorvixGames::Billing::BillingStore> store;
  // Ids passed to the store's grant callback, in order; a purchase granted twice would show as two
  // entries.
  std::vector<std::string> granted;

  void SetUp() override {
    ShopAnalyticsTest::SetUp();
    engine::Application::SetDevelopmentBuild(false);
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    billing = std::make_shared<platform::LocalBillingService>(
        platform::LocalBillingService::ParseCatalogue(*engine::Resources::LoadJson("Configs/Shop/StoreCatalogue")));
    store = std::make_unique<KorvixGames::Billing::BillingStore>(
        analytics, std::make_shared<plumtest::FakeLogger>(),
        [this](const KorvixGames::Product& product) {
          granted.push_back(product.ProductId);
          return true;
        },
        provider, std::make_shared<plumtest::FakeCredits>(), billing);
    auto init = store->Init();
    // Startup finishes over harness steps; the limit of 600 turns a stuck Init into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 600 && !init.IsCompleted(); ++i) harness.Step();
    ASSERT_TRUE(init.IsCompleted());
  }
  void TearDown() override {
    // The store's grant callback captures this and writes to granted, so the store goes first,
    // while the fixture is whole. The fault and the build flag are static settings and would
    // otherwise carry over into later tests.
    store.reset();
    platform::ServiceFault::ResetForTests();
    engine::Application::SetDevelopmentBuild(std::nullopt);
  }
  void Pump() {
    for (int i = 0; i < 10; ++i) {
      // Passes zero elapsed time: the purchase has to settle through the ten rounds alone.
      store->Update(0);
      harness.Step();
    }
  }
};

TEST_F(PurchaseAnalyticsTest, OnlyVerifiedPurchasesReachTheBackends) {
  struct Case {
    std::string fault;
    std::vector<std::string> granted;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"buy", {"hc_pack_small"}, {"first:LogPurchase:iap_purchase:hc_pack_small", "second:LogPurchase:iap_purchase:hc_pack_small"}},
      // The store reports the same transaction twice: granted and reported once.
      {"duplicate", {"hc_pack_small"}, {"first:LogPurchase:iap_purchase:hc_pack_small", "second:LogPurchase:iap_purchase:hc_pack_small"}},
      {"cancel", {}, {}},
      {"invalid_receipt", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fault \"" + c.fault + "\"");
    // One store serves all the cases, so the records of the case before are dropped first;
    // otherwise duplicate would also see the grant and the two calls of buy.
    journal->clear();
    granted.clear();
    platform::ServiceFault::SetForTests("billing", c.fault);
    store->BuyProduct("hc_pack_small", [](bool, const std::string&) {}, 300);
    Pump();
    EXPECT_EQ(granted, c.granted);
    EXPECT_EQ(Lines(*journal), c.calls);
  }
}

}  // namespace
