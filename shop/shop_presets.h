#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Shop::Configs {

struct TimeTravelParams {
  std::string ProductKey;
  double TimeToTravelInSeconds = 0;
};

struct HardCurrencyParams {
  std::string ProductKey;
  double HardCurrencyAmount = 0;
};

enum class GachaType { Common = 0, Free = 1 };

struct GachaProductParams {
  std::string ProductKey;
  GachaType Type = GachaType::Common;
};

// The parameters of the kinds that need them, one record each, rows keyed by product id. Load
// throws naming the record and the row at fault.
struct ShopPresets {
  static constexpr const char* kTimeTravelPath = "Configs/Shop/TimeTravelPresets";
  static constexpr const char* kHardCurrencyPath = "Configs/Shop/HardCurrencyPresets";
  static constexpr const char* kGachaPath = "Configs/Shop/GachaPresets";

  static ShopPresets Load();

  const ::Shop::Configs::TimeTravelParams* FindTimeTravel(const std::string& productId) const;
  const ::Shop::Configs::HardCurrencyParams* FindHardCurrency(const std::string& productId) const;
  const GachaProductParams* FindGacha(const std::string& productId) const;

  std::vector<::Shop::Configs::TimeTravelParams> TimeTravelParams;
  std::vector<::Shop::Configs::HardCurrencyParams> HardCurrencyParams;
  std::vector<GachaProductParams> GachaParams;
};

}  // namespace Shop::Configs
