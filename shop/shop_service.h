#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "shop/billing_store.h"
#include "shop/i_shop_product_provider.h"
#include "shop/i_shop_service.h"
#include "shop/shop_presets.h"

namespace KorvixGames {
class IAnalytics;
class ICredits;
class ILogger;
namespace Database {
class IDatabaseProvider;
}
}  // namespace KorvixGames
namespace GameEconomy {
class IGameEconomyController;
}

namespace Plumvale2::IAP {

// Routes a purchase by its cost type and has the provider of its kind grant it once paid. The
// catalogue and the presets are checked here, before anything can be paid for.
class ShopService final : public IShopService {
 public:
  static constexpr const char* kPurchaseSuccessLog = "Purchase Success!";
  static constexpr const char* kPurchaseErrorLog = "Purchase Error: {0}";
  static constexpr const char* kLoadingSceneName = "LoadingPurchaseScene";
  static constexpr double kBillingTimeoutSeconds = 300;
  static constexpr const char* kTag = "ShopService";

  // Throws naming the product at fault when the catalogue or the presets do not hold together.
  ShopService(std::shared_ptr<KorvixGames::IAnalytics> analytics, std::shared_ptr<KorvixGames::ILogger> logger,
              std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
              std::shared_ptr<KorvixGames::ICredits> credits,
              std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
              std::shared_ptr<platform::IBillingService> billing, Shop::ShopProductsConfig catalogue,
              ::Shop::Configs::ShopPresets presets);
  ~ShopService() override;

  // Opens the store's side: reads the granted transactions, then takes the store's reports.
  engine::Task<void> Init();
  // Call every frame with the real time passed: the store's events run from here.
  void Update(double realSeconds);

  void BuyProduct(const std::string& productId, std::function<void(bool)> buyCallback) override;
  std::string GetLocalizedPriceForIap(const std::string& productId) const override;
  void RestorePurchases() override;
  PurchaseEndedEvent& OnPurchaseEnded() override { return purchaseEnded; }
  PurchaseTryEvent& OnPurchaseTrySuccess() override { return purchaseTrySuccess; }
  PurchaseTryEvent& OnPurchaseTryFail() override { return purchaseTryFail; }
  const Shop::ShopProductsConfig& ShopProductsConfig() const override { return shopProductsConfigCache; }

  // Registers the dim overlay that swallows touches while the store is asked.
  static void RegisterLoadingScene();

 private:
  void BuyWithMoney(const Shop::ShopProduct& product, std::function<void(bool)> buyCallback);
  void BuyWithVideo(const Shop::ShopProduct& product, std::function<void(bool)> buyCallback);
  void BuyWithHardCurrency(const Shop::ShopProduct& product, const std::function<void(bool)>& buyCallback);
  bool OnStorePurchaseEnded(const KorvixGames::Product& product);
  void RunProviders(const Shop::ShopProduct& product);
  void CheckCatalogue() const;
  void ReleaseLoadingScene();

  std::shared_ptr<KorvixGames::ILogger> logger;
  std::shared_ptr<KorvixGames::ICredits> credits;
  Shop::ShopProductsConfig shopProductsConfigCache;
  std::shared_ptr<const ::Shop::Configs::ShopPresets> presets;
  std::vector<std::unique_ptr<Shop::Products::IShopProductProvider>> productProviders;
  std::unique_ptr<KorvixGames::Billing::BillingStore> billingStore;
  PurchaseEndedEvent purchaseEnded;
  PurchaseTryEvent purchaseTrySuccess;
  PurchaseTryEvent purchaseTryFail;
  // Purchases that hold the loading overlay, and its load while one is under way.
  int loadingHolders = 0;
  std::shared_ptr<engine::AsyncOperation> loadingLoad;
  // Callbacks that outlive the service check it through this.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Plumvale2::IAP
