#pragma once

#include <memory>

#include "shop/i_shop_product_provider.h"
#include "shop/shop_presets.h"

namespace KorvixGames {
class ICredits;
}
namespace GameEconomy {
class IGameEconomyController;
}

namespace Plumvale2::Shop::Products {

// Money for the time skipped: every active branch's profit without bonus over that time.
class TimeTravelProductProvider final : public IShopProductProvider {
 public:
  static constexpr const char* kCredit = "SC";
  static constexpr const char* kPlacement = "IAP";
  TimeTravelProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets,
                            std::shared_ptr<::GameEconomy::IGameEconomyController> economy,
                            std::shared_ptr<KorvixGames::ICredits> credits);
  void OnProductPurchased(const ShopProduct& shopProduct) override;

 private:
  std::shared_ptr<const ::Shop::Configs::ShopPresets> presets;
  std::shared_ptr<::GameEconomy::IGameEconomyController> economy;
  std::shared_ptr<KorvixGames::ICredits> credits;
};

// Interstitials stop for good; the ads service is looked up when it grants.
class NoAdsProductProvider final : public IShopProductProvider {
 public:
  void OnProductPurchased(const ShopProduct& shopProduct) override;
};

class HardCurrencyProductProvider final : public IShopProductProvider {
 public:
  static constexpr const char* kCredit = "HC";
  static constexpr const char* kPlacement = "IAP";
  HardCurrencyProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets,
                              std::shared_ptr<KorvixGames::ICredits> credits);
  void OnProductPurchased(const ShopProduct& shopProduct) override;

 private:
  std::shared_ptr<const ::Shop::Configs::ShopPresets> presets;
  std::shared_ptr<KorvixGames::ICredits> credits;
};

// A draw; the gacha service is looked up when it grants.
class GachaProductProvider final : public IShopProductProvider {
 public:
  explicit GachaProductProvider(std::shared_ptr<const ::Shop::Configs::ShopPresets> presets);
  void OnProductPurchased(const ShopProduct& shopProduct) override;

 private:
  std::shared_ptr<const ::Shop::Configs::ShopPresets> presets;
};

}  // namespace Plumvale2::Shop::Products
