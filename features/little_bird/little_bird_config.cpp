/*
 * Turns the bird's JSON record into a checked LittleBirdConfig. Load fetches the resource and
 * hands it to FromJson, which reads the fields first and checks their ranges afterwards. A
 * std::exception from FromJson becomes a logged line and an empty optional, so callers of Load
 * test the optional instead of catching.
 */
#include "features/little_bird/little_bird_config.h"

#include <exception>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Plumvale2::LittleBird::Configs {

namespace {

// The minimum itself passes. For record "Bird", a gap of 0 and a minimum of 1, the error is built
// from "Bird.GapBetweenBirds is 0; it must be at least 1".
void RequireAtLeast(int value, int minimum, const std::string& recordName, const char* field) {
  if (value < minimum)
    throw engine::JsonRecordError(recordName + "." + field + " is " + std::to_string(value) + "; it must be at least " +
                                  std::to_string(minimum));
}

}  // namespace

LittleBirdConfig LittleBirdConfig::FromJson(const nlohmann::ordered_json& json, const std::string& recordName) {
  const engine::JsonFields fields(json, recordName);
  LittleBirdConfig config;
  fields.Read("GapBetweenBirds", config.GapBetweenBirds);
  fields.Read("BirdDefaultRewardMultiplier", config.BirdDefaultRewardMultiplier);
  fields.Read("VideoAdMultiplier", config.VideoAdMultiplier);
  fields.Read("HardCurrencyRewardWithoutAd", config.HardCurrencyRewardWithoutAd);
  fields.Read("HardCurrencyAdReward", config.HardCurrencyAdReward);
  // The first failing check throws, so a record with two values out of range is reported for the
  // earlier one alone.
  RequireAtLeast(config.GapBetweenBirds, kMinimumGapSeconds, recordName, "GapBetweenBirds");
  RequireAtLeast(config.BirdDefaultRewardMultiplier, 0, recordName, "BirdDefaultRewardMultiplier");
  RequireAtLeast(config.VideoAdMultiplier, 0, recordName, "VideoAdMultiplier");
  RequireAtLeast(config.HardCurrencyRewardWithoutAd, 0, recordName, "HardCurrencyRewardWithoutAd");
  RequireAtLeast(config.HardCurrencyAdReward, 0, recordName, "HardCurrencyAdReward");
  return config;
}

std::optional<LittleBirdConfig> LittleBirdConfig::Load(const std::string& resourcePath) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json) {
    engine::Log::Error("LittleBird: could not find any LittleBirdConfig at \"" + resourcePath + "\"; no bird flies.");
    return std::nullopt;
  }
  try {
    return FromJson(*json, resourcePath);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LittleBird: ") + e.what() + "; no bird flies.");
    return std::nullopt;
  }
}

}  // namespace Plumvale2::LittleBird::Configs
