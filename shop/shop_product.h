#pragma once

#include <string>

namespace Plumvale2::Shop {

// What the player gets.
enum class ProductType { TimeTravel = 0, NoAds = 1, HardCurrency = 2, Gacha = 3 };
// How it is paid. The name "HC" is also the wallet's credit id of hard currency.
enum class CostType { IAP = 0, RewardedAd = 1, HC = 2, Free = 3 };

const char* CostTypeName(CostType type);

// One product of the catalogue.
struct ShopProduct {
  std::string ItemName;
  std::string ItemPicture;
  std::string ProductId;
  bool BestOffer = false;
  Shop::ProductType ProductType = Shop::ProductType::TimeTravel;
  Shop::CostType CostType = Shop::CostType::HC;
  double CostAmount = 0;
};

}  // namespace Plumvale2::Shop
