#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Plumvale2::FamePhone {

// What one call of the fame phone (one common draw) costs in fame points.
struct FamePointsCostConfig {
  static constexpr const char* kResourcePath = "Configs/FamePointsCostConfig";

  float FamePointsCost = 100;

  // A missing member keeps the default. Throws std::runtime_error naming the asset and the field
  // for a wrong type or a cost that is not a finite number above 0.
  static FamePointsCostConfig FromJson(const nlohmann::ordered_json& json, const std::string& assetName);
  // Throws as FromJson does, and for a missing or unreadable asset.
  static FamePointsCostConfig Load(std::string_view resourcePath = kResourcePath);
};

}  // namespace Plumvale2::FamePhone
