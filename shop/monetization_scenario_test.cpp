// A player's spending on a fresh data folder with the real services, then a relaunch on the same
// folders: everything bought is kept, and nothing is granted twice.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "ads/ads_dao.h"
#include "ads/ads_mediator_world.h"
#include "ads/ads_service.h"
#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "features/landmark_enum.h"
#include "features/landmarks_service.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "gacha/overseers_gacha.h"
#include "platform/ads/local_ad_sdk.h"
#include "platform/billing/local_billing_service.h"
#include "platform/service_fault.h"
#include "shop/shop_presets.h"
#include "shop/shop_products_config.h"
#include "shop/shop_service.h"
#include "shop/virtual_products/virtual_product_service.h"
#include "startup/scene_loader.h"

namespace Plumvale2::IAP {
namespace {

// data/Configs/Shop and data/Configs/Landmarks.
constexpr double kSmallPackHC = 100;      // hc_pack_small
constexpr double kTimeTravelPriceHC = 50;  // time_travel_hc
// time_travel_hc skips 7200 s; the first branch makes 1 a cycle of 1 s (Configs/Tree/TreeConfig).
constexpr double kTimeTravelSC = 7200;
constexpr double kBlimpLevelOneSC = 5000;  // Blimp_1
constexpr double kBlimpLevelOneApples = 10;
constexpr double kStartingSC = 10;  // data/CreditConfig.json

// The monetization services of one run, built over the economy's as start-up builds them.
class MonetizationRun {
 public:
  explicit MonetizationRun(plumtest::EconomyStartupServices& game) : game(game) {
    auto& harness = game.harness;
    sdk = std::make_shared<platform::LocalAdSdk>(true);
    sdk->script.countdownSeconds = 0;
    mediator = std::make_shared<KorvixGames::MaxMediator::Ads>(game.analytics, game.database, audio, remote,
                                                               std::make_shared<plumtest::FakeLogger>(), false, true,
                                                               sdk, plumtest::TestBuildConfig(), std::string(86, 'k'));
    harness.StepSeconds(1.2);  // the SDK starts and both ads load
    ServiceLocator::GameServices::RegisterService<KorvixGames::MaxMediator::IAds>(mediator);
    adsService = Plumvale2::Ads::AdsService::Instantiate(mediator, *remote);
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(adsService);

    gacha = Gacha::OverseersGacha::Create(game.persistentData, game.overseers, loader);
    ServiceLocator::GameServices::RegisterService<Gacha::IOverseersGacha>(gacha);

    products = std::make_shared<VirtualProducts::VirtualProductService>(game.database, game.wallet, game.analytics);
    products->Init();
    ServiceLocator::GameServices::RegisterService<VirtualProducts::IVirtualProductService>(products);
    landmarks = std::make_shared<Landmarks::LandmarksService>(game.database);
    harness.Await(landmarks->Init(products));
    ServiceLocator::GameServices::RegisterService<Landmarks::ILandmarksService>(landmarks);

    billing = std::make_shared<platform::LocalBillingService>(
        platform::LocalBillingService::ParseCatalogue(*engine::Resources::LoadJson("Configs/Shop/StoreCatalogue")));
    shop = std::make_shared<ShopService>(game.analytics, std::make_shared<plumtest::FakeLogger>(), game.counting,
                                         game.wallet, game.economy, billing, Shop::ShopProductsConfig::Load(),
                                         ::Shop::Configs::ShopPresets::Load());
    harness.Await(shop->Init());
    Pump();
  }
  ~MonetizationRun() {
    shop.reset();
    billing.reset();
    mediator->Dispose();
  }

  void Pump() {
    for (int i = 0; i < 5; ++i) {
      shop->Update(0);
      game.harness.Step();
    }
    shop->Update(0);
  }
  // The purchase's answer once the store, the ad or the wallet has answered.
  std::optional<bool> Buy(const std::string& id, bool closeAd = false) {
    std::optional<bool> answer;
    shop->BuyProduct(id, [&answer](bool ok) { answer = ok; });
    Pump();
    if (closeAd) CloseAd();
    Pump();
    return answer;
  }
  bool AdOnScreen() const { return sdk->Overlay().Get() != nullptr; }
  void CloseAd() {
    if (auto* overlay = sdk->Overlay().Get()) overlay->Close();
    game.harness.Step();
  }
  // Whether an interstitial asked for now is shown (and closes it).
  bool InterstitialShown(const std::string& placement) {
    adsService->ShowInterstitialVideo(placement);
    const bool shown = AdOnScreen();
    CloseAd();
    game.harness.StepSeconds(1.1);  // the next ad loads
    return shown;
  }
  const Landmarks::LandmarkEntry& Blimp() const {
    for (const auto& entry : landmarks->GetLandmarks())
      if (entry.Name == ::LandmarkEnum::Blimp) return entry;
    throw std::runtime_error("no blimp");
  }

  plumtest::EconomyStartupServices& game;
  std::shared_ptr<plumtest::RecordingAudioControl> audio = std::make_shared<plumtest::RecordingAudioControl>();
  std::shared_ptr<plumtest::MapRemoteConfig> remote = std::make_shared<plumtest::MapRemoteConfig>();
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  std::shared_ptr<platform::LocalAdSdk> sdk;
  std::shared_ptr<KorvixGames::MaxMediator::Ads> mediator;
  std::shared_ptr<Plumvale2::Ads::AdsService> adsService;
  std::shared_ptr<Gacha::OverseersGacha> gacha;
  std::shared_ptr<VirtualProducts::VirtualProductService> products;
  std::shared_ptr<Landmarks::LandmarksService> landmarks;
  std::shared_ptr<platform::LocalBillingService> billing;
  std::shared_ptr<ShopService> shop;
};

class MonetizationScenarioTest : public ::testing::Test {
 protected:
  MonetizationScenarioTest() {
    KorvixGames::MaxMediator::Ads::ResetForTests();
    engine::SceneManager::Register(Gacha::OverseersGacha::kGachaSceneName, [](engine::Scene&) {});
    ShopService::RegisterLoadingScene();
  }
  ~MonetizationScenarioTest() override {
    run.reset();
    KorvixGames::MaxMediator::Ads::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }
  void Launch() {
    game.StartServices();
    game.StartEconomy();
    run = std::make_unique<MonetizationRun>(game);
  }
  void QuitAndRelaunch() {
    game.harness.Restart();
    run.reset();
    game.Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    Launch();
  }
  double Balance(const std::string& credit) const { return game.wallet->GetCreditValue(credit); }
  std::map<std::string, double> Balances() const {
    std::map<std::string, double> all;
    for (const auto& key : game.wallet->CreditKeys()) all[key] = Balance(key);
    return all;
  }
  std::map<std::string, int> AdTotals() {
    std::map<std::string, int> totals;
    for (const auto& row : game.harness.Await(KorvixGames::MaxMediator::AdsDAO::GetData(*game.database)))
      totals[row.AdType] = row.TotalImpressions;
    return totals;
  }
  // A draw counter as the gacha reads it: 0 until the first draw of its kind.
  int Stored(const char* key) const { return game.persistentData->GetValue<int>(key, 0); }

  plumtest::EconomyStartupTestWorld game;
  std::unique_ptr<MonetizationRun> run;
};

TEST_F(MonetizationScenarioTest, PurchasesOfASessionSurviveARelaunchAndAreGrantedOnce) {
  Launch();
  ASSERT_EQ(Balance("HC"), 0);
  ASSERT_EQ(Balance("SC"), kStartingSC);
  EXPECT_TRUE(run->InterstitialShown("close_upgrade_screen")) << "interstitials play before no-ads";

  // 1. A hard-currency pack for real money.
  platform::ServiceFault::SetForTests("billing", "buy");
  EXPECT_EQ(run->Buy("hc_pack_small"), true);
  EXPECT_EQ(Balance("HC"), kSmallPackHC);

  // 2. Time travel for hard currency, once the first branch is bought.
  plumtest::PanelPlayer player(game);
  const double growCost = game.economy->GetTreeUpgradeCost();
  ASSERT_TRUE(player.GrowTree());
  ASSERT_EQ(game.economy->GetActiveBranches().size(), 1u);
  EXPECT_EQ(run->Buy("time_travel_hc"), true);
  EXPECT_EQ(Balance("HC"), kSmallPackHC - kTimeTravelPriceHC);
  EXPECT_EQ(Balance("SC"), kStartingSC - growCost + kTimeTravelSC);

  // 3. No-ads for real money: interstitials stop, videos still play.
  EXPECT_EQ(run->Buy("no_ads"), true);
  EXPECT_TRUE(run->adsService->GetAdsPermanentlyBlocked());
  game.harness.StepSeconds(61);  // past the interstitial cooldown, so only no-ads can stop it
  ASSERT_TRUE(run->adsService->HasInterstitialAvailable());
  EXPECT_FALSE(run->InterstitialShown("close_upgrade_screen"));

  // 4. The free draw for a rewarded video watched to the end.
  ASSERT_TRUE(run->adsService->HasRewardedVideo());
  EXPECT_EQ(run->Buy("gacha_free_video", /*closeAd=*/true), true);
  EXPECT_EQ(Stored(Gacha::OverseersGacha::kFreeGachaCountKey), 1);
  EXPECT_EQ(Stored(Gacha::OverseersGacha::kCommonGachaCountKey), 0);

  // 5. A landmark level for the time travel's money and the apples picked meanwhile.
  game.wallet->AddCredits("Fruit_Apple", kBlimpLevelOneApples, "test");
  const double moneyBefore = Balance("SC");
  std::optional<bool> upgraded;
  run->landmarks->UpgradeLandmark(::LandmarkEnum::Blimp,
                                  [&upgraded](bool ok, const auto*, const auto&) { upgraded = ok; });
  run->Pump();
  EXPECT_EQ(upgraded, true);
  EXPECT_EQ(run->Blimp().Level, 1);
  EXPECT_EQ(Balance("SC"), moneyBefore - kBlimpLevelOneSC);
  EXPECT_EQ(Balance("Fruit_Apple"), 0);

  for (const auto& transaction : run->billing->Transactions())
    EXPECT_TRUE(transaction.finished) << transaction.productId << " is granted and finished";
  const auto balancesAtQuit = Balances();
  const auto adTotalsAtQuit = AdTotals();
  EXPECT_EQ(adTotalsAtQuit, (std::map<std::string, int>{{"interstitial", 1}, {"incentivizedInterstitial", 1}}));

  QuitAndRelaunch();
  EXPECT_EQ(Balances(), balancesAtQuit);
  EXPECT_EQ(run->Blimp().Level, 1);
  EXPECT_TRUE(run->adsService->GetAdsPermanentlyBlocked());
  game.harness.StepSeconds(61);
  EXPECT_FALSE(run->InterstitialShown("close_upgrade_screen")) << "no-ads holds after the relaunch";
  EXPECT_EQ(Stored(Gacha::OverseersGacha::kFreeGachaCountKey), 1);
  EXPECT_EQ(Stored(Gacha::OverseersGacha::kCommonGachaCountKey), 0);
  EXPECT_EQ(AdTotals(), adTotalsAtQuit) << "the refused interstitial counted nothing";

  // The store reports every transaction it still knows of again: nothing more is granted.
  run->shop->RestorePurchases();
  run->Pump();
  EXPECT_EQ(Balances(), balancesAtQuit);
  EXPECT_TRUE(run->adsService->GetAdsPermanentlyBlocked());

  // A pack the store delivers twice is granted once.
  platform::ServiceFault::SetForTests("billing", "duplicate");
  EXPECT_EQ(run->Buy("hc_pack_small"), true);
  EXPECT_EQ(Balance("HC"), balancesAtQuit.at("HC") + kSmallPackHC);
}

}  // namespace
}  // namespace Plumvale2::IAP
