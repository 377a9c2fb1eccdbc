/*
 * Runs the shop against a database file, a wallet and a local store, with scripted ads and gacha,
 * and checks what a purchase changes: callbacks, try events, credits, draws and store
 * transactions. Start builds the whole stack on one file path, so a test can end it with Kill and
 * start again on what was left behind. Store and database work finishes over later frames, so Buy
 * and Pump step the harness and call the shop's Update before results are read. The store's
 * behaviour is picked by a fault name, which has to be set before the purchase.
 */
#include "shop/shop_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/i_ads_service.h"
#include "engine/application.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "foundation/analytics_service.h"
#include "foundation/analytics_settings_provider.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "gacha/i_overseers_gacha.h"
#include "platform/billing/local_billing_service.h"
#include "platform/service_fault.h"
#include "shop/granted_transaction_drm.h"
#include "storage/credits.h"
#include "storage/credits_dao.h"
#include "storage/database_provider.h"
#include "storage/fake_credits_config_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace Plumvale2::IAP {
namespace {

// Rewarded videos as the ads service gives them: one show at a time, the outcome chosen by the
// test when the show ends.
class ScriptedAds final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override {
    // The request is noted before it can be refused, so an unchanged list proves that the shop
    // never asked for a show, not merely that none ran.
    shows.push_back(placementId);
    // A request made during a show is answered false at once and leaves the first callback
    // waiting; the overlapping-videos case relies on this.
    if (!hasVideo || pending) return callback(false);
    pending = std::move(callback);
  }
  bool HasRewardedVideo() const override { return hasVideo; }
  void ShowInterstitialVideo(const std::string&) override {}
  void AddInterstitialBlock(const std::string&) override {}
  void RemoveInterstitialBlock(const std::string&) override {}
  void PauseInterstitialForSeconds(int) override {}
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override { ++noAdsGrants; }
  bool GetAdsPermanentlyBlocked() const override { return noAdsGrants > 0; }
  const std::vector<std::string>& InterstitialBlocks() const override { return blocks; }
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return config; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return blocked; }

  void EndShow(bool watched) {
    // The slot is emptied before the callback runs, so the callback may ask for a new show, and a
    // second EndShow does nothing.
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(watched);
  }

  bool hasVideo = true;
  // Counts calls rather than a state, so a restored no-ads purchase shows up as a second grant.
  int noAdsGrants = 0;
  std::vector<std::string> shows;
  std::function<void(bool)> pending;

 private:
  std::vector<std::string> blocks;
  Plumvale2::Ads::GameAdsRemoteConfig config;
  AdsPermanentlyBlockedEvent blocked;
};

// Records each draw as its kind and source, such as "common:hc" or "free:video_ad". The time of
// the last free draw is not kept, so it cannot influence a purchase here.
class CountingGacha final : public Plumvale2::Gacha::IOverseersGacha {
 public:
  void DrawCommonGacha(const std::string& source) override { draws.push_back("common:" + source); }
  void DrawFreeGacha(const std::string& source) override { draws.push_back("free:" + source); }
  engine::DateTime LastFreeGachaGet() const override { return {}; }
  void SetLastFreeGachaGet(const engine::DateTime&) override {}
  std::vector<std::string> draws;
};

class ShopServiceTest : public testing::Test {
 public:
  // Members are destroyed in reverse order, so the environment and the harness outlive the
  // services declared below them.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<KorvixGames::AnalyticsService> analytics =
      std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  std::shared_ptr<Plumvale2::AnalyticsSettingsProvider> settings = std::make_shared<Plumvale2::AnalyticsSettingsProvider>();
  std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
  std::shared_ptr<CountingGacha> gacha = std::make_shared<CountingGacha>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Credits> wallet;
  std::shared_ptr<platform::LocalBillingService> billing;
  std::unique_ptr<ShopService> shop;
  std::vector<std::string> trySuccess, tryFail;
  std::vector<bool> callbacks;

  void SetUp() override {
    settings->SetAnalytics(analytics);
    // The shop's constructor takes neither ads nor gacha; they are reached through this registry,
    // which is why a test can make a grant fail by removing one.
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(ads);
    ServiceLocator::GameServices::RegisterService<Plumvale2::Gacha::IOverseersGacha>(gacha);
    ShopService::RegisterLoadingScene();
    Start();
  }
  void TearDown() override {
    // The shop goes first, while the wallet, billing and database it works with are still held by
    // the fixture. The fault is set through static calls and would otherwise carry over into the
    // next test.
    shop.reset();
    platform::ServiceFault::ResetForTests();
  }

  // Can run again after Kill: the path stays the same within a test, so the new provider opens the
  // file that the ended run left.
  void Start() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    KorvixGames::CreditConfig config;
    config.CreditsPersistenceSyncInterval = 5;
    // Both currencies start at 0, so credits found after a restart come from the file or from a
    // new grant.
    config.credits = {{"SC", 0}, {"HC", 0}};
    wallet = std::make_shared<KorvixGames::Credits>(std::make_shared<plumtest::FakeCreditsConfigProvider>(config),
                                                    provider, settings);
    Wait(wallet->Init());
    billing = std::make_shared<platform::LocalBillingService>(
        platform::LocalBillingService::ParseCatalogue(*engine::Resources::LoadJson("Configs/Shop/StoreCatalogue")));
    // The economy is null because the products bought in these tests are granted without it.
    shop = std::make_unique<ShopService>(analytics, std::make_shared<plumtest::FakeLogger>(), provider, wallet, nullptr,
                                         billing, Shop::ShopProductsConfig::Load(), ::Shop::Configs::ShopPresets::Load());
    // The listeners are added before Init, so events raised while the shop opens are recorded too.
    shop->OnPurchaseTrySuccess().Add([this](const std::string& id) { trySuccess.push_back(id); });
    shop->OnPurchaseTryFail().Add([this](const std::string& id) { tryFail.push_back(id); });
    Wait(shop->Init());
    Pump();
  }
  // The process ends without quitting: what reached the file stays, nothing else is written.
  void Kill(bool writesLanded) {
    // The database is ended while the services still exist, so that releasing them afterwards
    // cannot change what the file holds.
    auto database = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false));
    if (writesLanded) database->Shutdown();
    else database->Abandon();
    shop.reset();
    billing.reset();
    wallet.reset();
    provider.reset();
  }

  // Steps at most 600 frames, so a task that never completes fails the test instead of hanging it.
  template <typename T>
  void Wait(const engine::Task<T>& task) {
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) harness.Step();
    ASSERT_TRUE(task.IsCompleted());
  }
  // The time passed goes into the first update alone: Pump(300) moves the store's time-out by 300
  // seconds once. The five frames after it add no time and just let queued work, scene loads and
  // callbacks finish.
  void Pump(double realSeconds = 0) {
    shop->Update(realSeconds);
    for (int i = 0; i < 5; ++i) {
      harness.Step();
      shop->Update(0);
    }
  }
  void Buy(const std::string& id) {
    shop->BuyProduct(id, [this](bool ok) { callbacks.push_back(ok); });
    Pump();
  }
  double HC() const { return wallet->GetCreditValue("HC"); }
  // Reads the saved row instead of the wallet's memory, which tells a written credit from one that
  // is merely held. A missing row counts as 0.
  double StoredHC() {
    auto task = provider->GetDatabase(false)->GetTable<KorvixGames::CreditsDAO>();
    Wait(task);
    for (const auto& row : task.Result())
      if (row.CreditId == "HC") return row.CreditValue;
    return 0;
  }
};

TEST_F(ShopServiceTest, PurchasesByCostTypeAndOutcome) {
  struct Case {
    std::string name;
    std::string product;
    double hcBefore;
    std::function<void(ShopServiceTest&)> act;  // after BuyProduct
    // Answers in the order they arrive. An empty list is used by the no-video row and is compared
    // as a single false.
    std::vector<bool> callbacks;
    // Hard-currency purchases answer through the callback but raise no success event, so the
    // exact-price row expects 0 here.
    int successes;
    int failures;
    double hcAfter;
    std::vector<std::string> draws;
    int noAds;
  };
  auto fault = [](std::string f) { platform::ServiceFault::SetForTests("billing", std::move(f)); };
  // The draw costs 100: a balance of 100 ends at 0, while 99 is refused and stays 99. With
  // overlapping videos the second request fails during the first show, which gives false and then
  // true, but one draw. The deferred purchase fails at 300 seconds, yet its later completion still
  // credits 100 with no further callback or event. No-ads ends at 2, one grant for the purchase
  // and one for the restore.
  const std::vector<Case> cases = {
      {"exact hard currency", "gacha_common_hc", 100, nullptr, {true}, 0, 0, 0, {"common:hc"}, 0},
      {"one unit less", "gacha_common_hc", 99, nullptr, {false}, 0, 1, 99, {}, 0},
      {"video watched", "gacha_free_video", 0, [](auto& t) { t.ads->EndShow(true); }, {true}, 1, 0, 0, {"free:video_ad"}, 0},
      {"video closed early", "gacha_free_video", 0, [](auto& t) { t.ads->EndShow(false); }, {false}, 0, 1, 0, {}, 0},
      {"no video loaded", "gacha_free_video", 0, [](auto& t) { t.ads->hasVideo = false; }, {}, 0, 0, 0, {}, 0},
      {"overlapping videos", "gacha_free_video", 0,
       [](auto& t) {
         t.Buy("gacha_free_video");
         t.ads->EndShow(true);
       },
       {false, true}, 1, 1, 0, {"free:video_ad"}, 0},
      {"money bought", "hc_pack_small", 0, nullptr, {true}, 1, 0, 100, {}, 0},
      {"money cancelled", "hc_pack_small", 0, nullptr, {false}, 0, 1, 0, {}, 0},
      {"money declined", "hc_pack_small", 0, nullptr, {false}, 0, 1, 0, {}, 0},
      {"deferred past the time-out, then completed", "hc_pack_small", 0,
       [](auto& t) {
         t.Pump(ShopService::kBillingTimeoutSeconds);
         EXPECT_EQ(t.HC(), 0) << "nothing is granted before the store completes";
         t.billing->CompleteDeferred();
         t.Pump();
       },
       {false}, 0, 1, 100, {}, 0},
      {"duplicate delivery", "hc_pack_large", 0, nullptr, {true}, 1, 0, 600, {}, 0},
      {"receipt refused", "hc_pack_small", 0,
       [](auto& t) { EXPECT_FALSE(t.billing->Transactions().back().finished) << "left for a later report"; }, {true},
       1, 0, 0, {}, 0},
      {"no-ads bought, then restored", "no_ads", 0,
       [](auto& t) {
         t.shop->RestorePurchases();
         t.Pump();
       },
       {true}, 1, 0, 0, {}, 2},
  };
  // Matched to the cases by position, so a case added or moved above needs the same change here.
  // The first six rows do not involve the store and leave the fault empty.
  const std::vector<std::string> faults = {"", "", "", "", "", "", "buy", "cancel", "declined", "deferred", "duplicate", "invalid_receipt", "buy"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so everything they compare is put back first. A show left
    // pending would make the next video request fail. Store transactions are not cleared, which is
    // why a row looks at the last one.
    callbacks.clear(), trySuccess.clear(), tryFail.clear(), gacha->draws.clear();
    ads->hasVideo = true, ads->noAdsGrants = 0, ads->pending = nullptr;
    wallet->SetCredits("HC", c.hcBefore, "test");
    fault(faults[i]);
    // Set ahead of the purchase, because act runs after Buy and would come too late for this row.
    if (c.name == "no video loaded") ads->hasVideo = false;
    const std::size_t showsBefore = ads->shows.size();
    Buy(c.product);
    if (c.act && c.name != "no video loaded") c.act(*this);
    Pump();
    EXPECT_EQ(callbacks, c.callbacks.empty() ? std::vector<bool>{false} : c.callbacks);
    EXPECT_EQ(static_cast<int>(trySuccess.size()), c.successes);
    // The no-video row lists 0 failures in the table; its one expected failure is added here.
    EXPECT_EQ(static_cast<int>(tryFail.size()), c.failures + (c.name == "no video loaded" ? 1 : 0));
    EXPECT_EQ(HC(), c.hcAfter);
    EXPECT_EQ(gacha->draws, c.draws);
    EXPECT_EQ(ads->noAdsGrants, c.noAds);
    if (c.name == "no video loaded") {
      EXPECT_EQ(ads->shows.size(), showsBefore) << "no video is shown";
    }
    // Whatever the outcome, no purchase may leave the overlay up, as it would go on swallowing
    // touches.
    EXPECT_FALSE(engine::SceneManager::IsLoaded(ShopService::kLoadingSceneName));
  }
}

// The balance covers the price, so the purchase gets past the debit and fails in the grant, where
// the gacha service is missing. Without the refund the wallet would end at 0 instead of 100.
TEST_F(ShopServiceTest, FailingHardCurrencyGrantGivesTheDebitBack) {
  ServiceLocator::GameServices::DeregisterService<Plumvale2::Gacha::IOverseersGacha>();
  wallet->SetCredits("HC", 100, "test");
  Buy("gacha_common_hc");
  EXPECT_EQ(callbacks, std::vector<bool>{false});
  EXPECT_EQ(tryFail, std::vector<std::string>{"gacha_common_hc"});
  EXPECT_TRUE(trySuccess.empty());
  EXPECT_EQ(HC(), 100);
}

TEST_F(ShopServiceTest, OverlappingMoneyPurchasesShareTheLoadingScene) {
  // With no fault name the store keeps its dialog open until AnswerDialog, which holds both
  // purchases in progress together.
  platform::ServiceFault::SetForTests("billing", "");
  shop->BuyProduct("hc_pack_small", nullptr);
  shop->BuyProduct("hc_pack_large", nullptr);
  Pump();
  EXPECT_TRUE(engine::SceneManager::IsLoaded(ShopService::kLoadingSceneName));
  EXPECT_EQ(engine::SceneManager::OpenScenes().size(), 1u) << "loaded once";
  billing->AnswerDialog(true);
  Pump();
  EXPECT_TRUE(engine::SceneManager::IsLoaded(ShopService::kLoadingSceneName)) << "the other purchase still holds it";
  // The dialogs are answered in purchase order: the small pack is accepted and the large one
  // refused. The final balance is therefore 100, where the other order would give 600.
  billing->AnswerDialog(false);
  Pump();
  EXPECT_FALSE(engine::SceneManager::IsLoaded(ShopService::kLoadingSceneName));
  EXPECT_EQ(HC(), 100);
}

// Ends the run after the store has reported a purchase but before its transaction is finished.
// With the grant on file, the next start must finish the transaction without paying again; with
// the grant lost, it must pay. Both ways the balance rises by exactly 100, from 0 to 100 in the
// first round and from 100 to 200 in the second.
TEST_F(ShopServiceTest, KillBetweenGrantAndCompletionGrantsOnce) {
  for (const bool writesLanded : {true, false}) {
    SCOPED_TRACE(writesLanded ? "grant on file" : "grant lost");
    const double before = HC();
    platform::ServiceFault::SetForTests("billing", "buy");
    const std::size_t known = billing->Transactions().size();
    shop->BuyProduct("hc_pack_small", nullptr);
    // Advances one frame at a time and stops as soon as the transaction appears. Pump would run on
    // and could finish it, closing the gap this test needs.
    for (int i = 0; i < 3 && billing->Transactions().size() == known; ++i) {
      harness.Step();
      shop->Update(0);
    }
    ASSERT_EQ(billing->Transactions().size(), known + 1);
    shop->Update(0);  // the store reports the purchase; the grant's request is queued
    const std::string id = billing->Transactions().back().transactionId;
    ASSERT_FALSE(billing->Transactions().back().finished);
    Kill(writesLanded);
    Start();
    Pump();
    EXPECT_EQ(HC(), before + 100);
    // The saved row is checked as well, since the wallet alone could show a credit that the next
    // start would lose.
    EXPECT_EQ(StoredHC(), before + 100);
    const auto transactions = billing->Transactions();
    ASSERT_FALSE(transactions.empty());
    // The same id shows that the earlier transaction was picked up again and not replaced by a new
    // purchase.
    EXPECT_EQ(transactions.back().transactionId, id);
    EXPECT_TRUE(transactions.back().finished);
  }
}

TEST_F(ShopServiceTest, StoreProductOutsideTheCatalogueGrantsNothingAndStaysUnfinished) {
  // The old shop is released before its billing service is replaced; the new one shares the wallet
  // and database that are already open.
  shop.reset();
  auto products = platform::LocalBillingService::ParseCatalogue(*engine::Resources::LoadJson("Configs/Shop/StoreCatalogue"));
  products.push_back({"retired_pack", true, "$0.99", "Retired Pack"});
  billing = std::make_shared<platform::LocalBillingService>(products);
  shop = std::make_unique<ShopService>(analytics, std::make_shared<plumtest::FakeLogger>(), provider, wallet, nullptr,
                                       billing, Shop::ShopProductsConfig::Load(), ::Shop::Configs::ShopPresets::Load());
  Wait(shop->Init());
  platform::ServiceFault::SetForTests("billing", "buy");
  // Bought from the store directly, because the shop's own BuyProduct throws for an id outside its
  // catalogue. The shop then meets the product only through the store's report.
  billing->BuyProduct("retired_pack", nullptr, 300);
  Pump();
  ASSERT_EQ(billing->Transactions().size(), 1u);
  EXPECT_FALSE(billing->Transactions()[0].finished);
  EXPECT_EQ(HC(), 0);
  EXPECT_EQ(ads->noAdsGrants, 0);
}

TEST_F(ShopServiceTest, CatalogueFaultsFailAtLoad) {
  // Builds a separate shop for each faulty catalogue, so the fixture's own shop stays usable for
  // the checks at the end.
  auto build = [&](Shop::ShopProductsConfig catalogue) {
    return std::make_unique<ShopService>(analytics, std::make_shared<plumtest::FakeLogger>(), provider, wallet, nullptr,
                                         billing, std::move(catalogue), ::Shop::Configs::ShopPresets::Load());
  };
  const auto base = Shop::ShopProductsConfig::Load();
  struct Case {
    std::string name;
    std::function<void(Shop::ShopProductsConfig&)> change;
    std::string message;
  };
  // Each row spoils one thing in a fresh copy of the valid catalogue and names a part of the
  // expected message. Infinity has its own row because it would pass a plain test for a cost above
  // 0.
  const std::vector<Case> cases = {
      {"duplicate id", [](auto& c) { c.shopProducts.push_back(c.shopProducts[0]); }, "listed twice"},
      {"no preset row", [](auto& c) { c.shopProducts[0].ProductId = "hc_pack_missing"; }, "no preset row"},
      {"zero cost", [](auto& c) { c.shopProducts[3].CostAmount = 0; }, "cost above 0"},
      {"infinite cost", [](auto& c) { c.shopProducts[3].CostAmount = 1.0 / 0.0; }, "cost above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto catalogue = base;
    c.change(catalogue);
    try {
      build(catalogue);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  nlohmann::ordered_json bad = {{"shopProducts", {{{"ItemName", "x"}, {"ProductId", "x"}, {"ProductType", 4}, {"CostType", 0}}}}};
  // This row is refused while the JSON is read, so no catalogue exists and the constructor's
  // checks are not reached.
  EXPECT_THROW(Shop::ShopProductsConfig::FromJson(bad), std::out_of_range);
  EXPECT_EQ(shop->GetLocalizedPriceForIap("hc_pack_small"), "$1.99");
  // An id the store does not know gets the text "Buy" in place of a price, whereas buying an
  // unknown id throws.
  EXPECT_EQ(shop->GetLocalizedPriceForIap("not_sold"), "Buy");
  EXPECT_THROW(shop->BuyProduct("not_in_catalogue", nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Plumvale2::IAP
