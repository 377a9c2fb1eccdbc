/*
 * Turns the asset's JSON into a PowerRainConfig by starting from the struct's defaults and reading
 * each member over its own; the record name goes along so that errors can say where they arose.
 */
#include "features/power_rain_config.h"

#include "engine/json_fields.h"

namespace Plumvale2::PowerRain {

PowerRainConfig PowerRainConfig::FromJson(const nlohmann::ordered_json& json, const std::string& recordName) {
  const engine::JsonFields fields(json, recordName);
  PowerRainConfig config;
  fields.Read("Cooldown", config.Cooldown);
  fields.Read("BonusTime", config.BonusTime);
  fields.Read("EnergyAmountToEnable", config.EnergyAmountToEnable);
  fields.Read("EnergyGeneratedPerSec", config.EnergyGeneratedPerSec);
  fields.Read("EnergyGeneratedPerClick", config.EnergyGeneratedPerClick);
  return config;
}

}  // namespace Plumvale2::PowerRain
