#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Plumvale2::LittleBird::Configs {

// The little bird's game data (resource "Configs/LittleBirdConfig").
struct LittleBirdConfig {
  static constexpr const char* kResourcePath = "Configs/LittleBirdConfig";
  // Below this a bird would be tried every frame.
  static constexpr int kMinimumGapSeconds = 1;

  int GapBetweenBirds = 30;
  int BirdDefaultRewardMultiplier = 1;
  int VideoAdMultiplier = 1;
  int HardCurrencyRewardWithoutAd = 0;
  int HardCurrencyAdReward = 0;

  // Member by member; a wrong type, a gap below kMinimumGapSeconds or a negative multiplier or
  // amount (which would debit the player) is engine::JsonRecordError naming the field.
  static LittleBirdConfig FromJson(const nlohmann::ordered_json& json, const std::string& recordName);
  // The shipped record, checked; a missing or bad one is one error line and nothing.
  static std::optional<LittleBirdConfig> Load(const std::string& resourcePath = kResourcePath);
};

}  // namespace Plumvale2::LittleBird::Configs
