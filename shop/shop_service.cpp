/*
 * Runs shop purchases from the request to the reward. BuyProduct finds the catalogue entry and
 * branches on its cost type: money goes through the billing store, a rewarded video through the
 * ads service, hard currency through the wallet, and a free product is granted directly. The
 * reward comes from RunProviders on all four paths; for money, the billing store calls back into
 * OnStorePurchaseEnded to grant it. The constructor checks the whole catalogue, so the purchase
 * paths can rely on unique ids, present presets and positive hard-currency prices.
 */
#include "shop/shop_service.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "ads/i_ads_service.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "foundation/i_logger.h"
#include "shop/shop_product_providers.h"
#include "storage/i_credits.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::IAP {

using Shop::CostType;
using Shop::ProductType;
using Shop::ShopProduct;

ShopService::ShopService(std::shared_ptr<KorvixGames::IAnalytics> analytics, std::shared_ptr<KorvixGames::ILogger> logger,
                         std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider,
                         std::shared_ptr<KorvixGames::ICredits> credits,
                         std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                         std::shared_ptr<platform::IBillingService> billing, Shop::ShopProductsConfig catalogue,
                         ::Shop::Configs::ShopPresets presetsRecord)
    : logger(std::move(logger)),
      credits(std::move(credits)),
      shopProductsConfigCache(std::move(catalogue)),
      presets(std::make_shared<const ::Shop::Configs::ShopPresets>(std::move(presetsRecord))) {
  // The parameters credits and logger were moved into the members and are empty by now, so the
  // body reads this->credits and this->logger.
  productProviders.push_back(std::make_unique<Shop::Products::TimeTravelProductProvider>(presets, std::move(economy), this->credits));
  productProviders.push_back(std::make_unique<Shop::Products::NoAdsProductProvider>());
  productProviders.push_back(std::make_unique<Shop::Products::HardCurrencyProductProvider>(presets, this->credits));
  productProviders.push_back(std::make_unique<Shop::Products::GachaProductProvider>(presets));
  billingStore = std::make_unique<KorvixGames::Billing::BillingStore>(
      std::move(analytics), this->logger, [this](const KorvixGames::Product& p) { return OnStorePurchaseEnded(p); },
      std::move(databaseProvider), this->credits, std::move(billing));
  // Runs last because it reads the store's product list; a throw here means no service is
  // constructed.
  CheckCatalogue();
}

ShopService::~ShopService() = default;

// Stops a bad catalogue at construction: an empty or repeated id, a missing preset row or an
// unusable hard-currency price throws. A money product the store does not list is only logged, so
// the rest of the shop still works.
void ShopService::CheckCatalogue() const {
  std::set<std::string> ids;
  std::set<std::string> storeIds;
  for (const auto& listing : billingStore->Products()) storeIds.insert(listing.id);
  for (const auto& product : shopProductsConfigCache.shopProducts) {
    const std::string name = "Shop product \"" + product.ProductId + "\"";
    if (product.ProductId.empty()) throw std::runtime_error("Shop product \"" + product.ItemName + "\" has no id");
    if (!ids.insert(product.ProductId).second) throw std::runtime_error(name + " is listed twice");
    const bool hasPreset = [&] {
      switch (product.ProductType) {
        case ProductType::TimeTravel: return presets->FindTimeTravel(product.ProductId) != nullptr;
        case ProductType::HardCurrency: return presets->FindHardCurrency(product.ProductId) != nullptr;
        case ProductType::Gacha: return presets->FindGacha(product.ProductId) != nullptr;
        case ProductType::NoAds: return true;
      }
      return false;
    }();
    if (!hasPreset) throw std::runtime_error(name + " has no preset row for its kind");
    // A price of 0 would leave the balance unchanged, which BuyWithHardCurrency takes for a
    // refused debit, and a negative one would add credits. Infinity passes the > 0 test, hence
    // isfinite.
    if (product.CostType == CostType::HC && !(std::isfinite(product.CostAmount) && product.CostAmount > 0))
      throw std::runtime_error(name + " needs a finite hard-currency cost above 0");
    if (product.CostType == CostType::IAP && !storeIds.count(product.ProductId))
      logger->LogWarning(kTag, name + " is not sold by the store");
  }
}

engine::Task<void> ShopService::Init() { return billingStore->Init(); }

void ShopService::Update(double realSeconds) { billingStore->Update(realSeconds); }

void ShopService::BuyProduct(const std::string& productId, std::function<void(bool)> buyCallback) {
  const ShopProduct* found = shopProductsConfigCache.GetShopProduct(productId);
  if (!found) throw std::invalid_argument("The shop catalogue holds no product \"" + productId + "\"");
  // Copied so that the later steps and callbacks hold no pointer into the catalogue.
  const ShopProduct product = *found;
  switch (product.CostType) {
    case CostType::IAP: return BuyWithMoney(product, std::move(buyCallback));
    case CostType::RewardedAd: return BuyWithVideo(product, std::move(buyCallback));
    case CostType::HC: return BuyWithHardCurrency(product, buyCallback);
    case CostType::Free:
      if (buyCallback) buyCallback(true);
      RunProviders(product);
      return;
  }
  throw std::out_of_range("CostType " + std::to_string(static_cast<int>(product.CostType)) + " is out of range");
}

void ShopService::BuyWithMoney(const ShopProduct& product, std::function<void(bool)> buyCallback) {
  // Overlapping purchases share one overlay: loaded by the first, unloaded with the last.
  if (loadingHolders++ == 0) loadingLoad = engine::SceneManager::LoadScene(kLoadingSceneName, engine::LoadMode::Additive);
  // Expires with the service, so a callback that arrives after its destruction returns before it
  // touches this.
  std::weak_ptr<int> token = alive;
  // The store is asked only when the overlay has finished loading, so the screen is already
  // covered.
  loadingLoad->OnCompleted([this, token, product, buyCallback = std::move(buyCallback)]() mutable {
    if (token.expired()) return;
    billingStore->BuyProduct(
        product.ProductId,
        [this, token, id = product.ProductId, buyCallback = std::move(buyCallback)](bool success, const std::string& reason) {
          if (token.expired()) return;
          ReleaseLoadingScene();
          if (success) engine::Log::Info(kPurchaseSuccessLog);
          else engine::Log::Warning(std::string("Purchase Error: ") + reason);
          if (buyCallback) buyCallback(success);
          (success ? purchaseTrySuccess : purchaseTryFail).Invoke(id);
        },
        kBillingTimeoutSeconds);
  });
}

void ShopService::ReleaseLoadingScene() {
  // With two purchases running the count goes 2, 1, 0, and only the step to 0 unloads the scene.
  // Testing for 0 first keeps a surplus release from driving the count below zero.
  if (loadingHolders == 0 || --loadingHolders > 0) return;
  loadingLoad.reset();
  engine::SceneManager::UnloadScene(kLoadingSceneName);
}

void ShopService::BuyWithVideo(const ShopProduct& product, std::function<void(bool)> buyCallback) {
  auto& ads = ServiceLocator::GameServices::Require<Plumvale2::Ads::IAdsService>();
  if (!ads.HasRewardedVideo()) {
    if (buyCallback) buyCallback(false);
    purchaseTryFail.Invoke(product.ProductId);
    return;
  }
  std::weak_ptr<int> token = alive;
  ads.ShowRewardedVideo(product.ProductId, [this, token, product, buyCallback = std::move(buyCallback)](bool watched) {
    if (token.expired()) return;
    if (buyCallback) buyCallback(watched);
    if (!watched) return purchaseTryFail.Invoke(product.ProductId);
    RunProviders(product);
    purchaseTrySuccess.Invoke(product.ProductId);
  });
}

// Debits first, grants second, and undoes the debit if the grant throws. The callback gets true
// only when both steps succeeded; too small a balance leaves the wallet untouched.
void ShopService::BuyWithHardCurrency(const ShopProduct& product, const std::function<void(bool)>& buyCallback) {
  const std::string credit = Shop::CostTypeName(CostType::HC);
  const double balance = credits->GetCreditValue(credit);
  bool granted = false;
  if (balance >= product.CostAmount) {
    // The debit, the grant's rows and the balances reach the file in one request.
    const KorvixGames::Database::OneRequestScope oneRequest;
    credits->AddCredits(credit, -product.CostAmount, product.ProductId);
    // The wallet is read again after the debit: a balance that did not fall means no payment, so
    // nothing is granted.
    if (credits->GetCreditValue(credit) < balance) {
      try {
        RunProviders(product);
        granted = true;
      } catch (const std::exception& e) {
        logger->LogError(kTag, "The grant of \"" + product.ProductId + "\" failed; the hard currency is given back: " +
                                   e.what());
        // Gives back the difference from the starting balance, not the price. With 500 and a price
        // of 300, a provider that adds 50 of hard currency and then throws leaves 250, so 250 is
        // added and the balance is 500 again.
        credits->AddCredits(credit, balance - credits->GetCreditValue(credit), product.ProductId);
      }
    } else {
      logger->LogError(kTag, "The wallet did not take the price of \"" + product.ProductId + "\"");
    }
    // Reached after a grant, a refund or a refused debit alike; the callback below runs once the
    // request scope has closed.
    credits->SaveCredits();
  }
  if (buyCallback) buyCallback(granted);
  if (!granted) purchaseTryFail.Invoke(product.ProductId);
}

// The billing store's grant callback; the result tells it whether the product was granted. An
// unknown id or a throwing provider gives false, and purchaseEnded fires only after a full grant.
bool ShopService::OnStorePurchaseEnded(const KorvixGames::Product& storeProduct) {
  const ShopProduct* product = shopProductsConfigCache.GetShopProduct(storeProduct.ProductId);
  if (!product) return false;
  try {
    RunProviders(*product);
  } catch (const std::exception& e) {
    logger->LogError(kTag, "The grant of \"" + storeProduct.ProductId + "\" failed: " + e.what());
    return false;
  }
  purchaseEnded.Invoke(storeProduct);
  return true;
}

// An exception ends the loop and passes to the caller; the money and hard-currency paths catch it
// to fail the purchase.
void ShopService::RunProviders(const ShopProduct& product) {
  for (const auto& provider : productProviders) provider->OnProductPurchased(product);
}

// The text Buy stands in both when the store has no such listing and when the listing carries no
// metadata.
std::string ShopService::GetLocalizedPriceForIap(const std::string& productId) const {
  for (const auto& listing : billingStore->Products())
    if (listing.id == productId) return listing.metadata ? listing.metadata->localizedPriceString : "Buy";
  return "Buy";
}

void ShopService::RestorePurchases() { billingStore->RestorePurchases(nullptr); }

// Uses the name that BuyWithMoney loads and ReleaseLoadingScene unloads, so all three must keep
// the same constant.
void ShopService::RegisterLoadingScene() {
  engine::SceneManager::Register(kLoadingSceneName, [](engine::Scene& scene) {
    engine::GameObject* root = scene.CreateObject("LoadingPurchaseOverlay");
    root->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
    // A raycast target over the whole screen: touches stop here while the store is asked.
    root->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
  });
}

}  // namespace Plumvale2::IAP
