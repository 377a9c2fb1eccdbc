/*
 * Turns a bought product into its reward: soft currency, blocked ads, hard currency or a gacha
 * draw. ShopService passes the product to its providers in turn, and a provider returns at once
 * unless the kind is its own, so a single one acts. Where a kind has parameters, the provider
 * finds them by product id in the shared presets before it touches the wallet or the gacha, so a
 * missing row throws with nothing granted.
 */
#include "shop/shop_product_providers.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "ads/i_ads_service.h"
#include "economy/branch.h"
#include "economy/i_game_economy_controller.h"
#include "foundation/game_services.h"
#include "gacha/i_overseers_gacha.h"
#include "hud/i_feedback_trigger.h"
#include "storage/i_credits.h"

namespace Plumvale2::Shop::Products {

namespace {
// Feedback is optional: with no trigger available the call does nothing, and the credits added
// before it stay.
void Feedback(const std::string& effect, const std::string& value, double amount) {
  if (auto trigger = ServiceLocator::GameServices::GetService<FeedbackValueEffect::IFeedbackTrigger>())
    trigger->NotifyFeedback(effect, value, amount, [] {});
}

// Marked noreturn, so callers may use params right after the null check. ShopService makes the
// same lookups when it is built and refuses a catalogue with a gap.
[[noreturn]] void MissingPreset(const char* path, const ShopProduct& product) {
  throw std::runtime_error(std::string(path) + " has no row for the product \"" + product.ProductId + "\"");
}
}  // namespace

TimeTravelProductProvider::TimeTravelProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets,
                                                     std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                                                     std::shared_ptr<KorvixGames::ICredits> credits)
    : presets(std::move(presets)), economy(std::move(economy)), credits(std::move(credits)) {}

void TimeTravelProductProvider::OnProductPurchased(const ShopProduct& shopProduct) {
  if (shopProduct.ProductType != ProductType::TimeTravel) return;
  const auto* params = presets->FindTimeTravel(shopProduct.ProductId);
  if (!params) MissingPreset(::Shop::Configs::ShopPresets::kTimeTravelPath, shopProduct);
  double amount = 0;
  // Each branch adds profit * seconds / TimeRate: a profit of 50 with a TimeRate of 10 over 3600
  // seconds gives 50 * 3600 / 10 = 18000. With no active branch the amount stays 0.
  for (const auto& branch : economy->GetActiveBranches())
    amount += branch->GetBranchProfitWithoutBonus() * params->TimeToTravelInSeconds /
              static_cast<double>(branch->BranchConfig->TimeRate);
  credits->AddCredits(kCredit, amount, kPlacement);
  Feedback("ShopCurrencyFeedback", "SoftCurrency", amount);
}

void NoAdsProductProvider::OnProductPurchased(const ShopProduct& shopProduct) {
  if (shopProduct.ProductType != ProductType::NoAds) return;
  ServiceLocator::GameServices::Require<Plumvale2::Ads::IAdsService>().SetAdsPermanentlyBlocked();
}

HardCurrencyProductProvider::HardCurrencyProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets,
                                                         std::shared_ptr<KorvixGames::ICredits> credits)
    : presets(std::move(presets)), credits(std::move(credits)) {}

void HardCurrencyProductProvider::OnProductPurchased(const ShopProduct& shopProduct) {
  if (shopProduct.ProductType != ProductType::HardCurrency) return;
  const auto* params = presets->FindHardCurrency(shopProduct.ProductId);
  if (!params) MissingPreset(::Shop::Configs::ShopPresets::kHardCurrencyPath, shopProduct);
  // This is the same credit that a hard-currency purchase debits.
  credits->AddCredits(kCredit, params->HardCurrencyAmount, kPlacement);
  Feedback("HardCurrencyCurrencyFeedback", "HardCurrency", params->HardCurrencyAmount);
}

GachaProductProvider::GachaProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets)
    : presets(std::move(presets)) {}

void GachaProductProvider::OnProductPurchased(const ShopProduct& shopProduct) {
  if (shopProduct.ProductType != ProductType::Gacha) return;
  const auto* params = presets->FindGacha(shopProduct.ProductId);
  if (!params) MissingPreset(::Shop::Configs::ShopPresets::kGachaPath, shopProduct);
  auto& gacha = ServiceLocator::GameServices::Require<Plumvale2::Gacha::IOverseersGacha>();
  switch (params->Type) {
    case ::Shop::Configs::GachaType::Common: return gacha.DrawCommonGacha("hc");
    case ::Shop::Configs::GachaType::Free: return gacha.DrawFreeGacha("video_ad");
  }
  // ShopPresets::Load admits types 0 and 1 alone; this covers a record filled in another way.
  throw std::out_of_range("GachaType " + std::to_string(static_cast<int>(params->Type)) + " is out of range");
}

}  // namespace Plumvale2::Shop::Products
