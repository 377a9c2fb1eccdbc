#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Plumvale2::PowerRain {

// The balancing of power rain; a member missing from the asset keeps its default.
struct PowerRainConfig {
  // Read by no code; kept because the asset carries it.
  int Cooldown = 30;
  // Length of a rain, seconds.
  int BonusTime = 30;
  // Energy at which the rain is ready.
  float EnergyAmountToEnable = 2000;
  // Energy added every second of charging.
  float EnergyGeneratedPerSec = 1.5f;
  // Energy added by every charging swipe that collected money.
  float EnergyGeneratedPerClick = 1;

  // engine::JsonRecordError for a member of the wrong type.
  static PowerRainConfig FromJson(const nlohmann::ordered_json& json, const std::string& recordName);
};

}  // namespace Plumvale2::PowerRain
