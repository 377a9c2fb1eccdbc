/*
 * Reads the price of a fame phone call from a JSON resource and refuses values that make no sense
 * as a price. Load fetches the resource and hands it to FromJson for checking, with the resource
 * path as the name used in error messages.
 */
#include "gacha/ui/fame_points_cost_config.h"

#include <cmath>
#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::FamePhone {

FamePointsCostConfig FamePointsCostConfig::FromJson(const nlohmann::ordered_json& json, const std::string& assetName) {
  const engine::JsonFields<nlohmann::ordered_json> fields(json, assetName);
  FamePointsCostConfig config;
  // An absent member leaves the default of 100 in place, which then passes the check below.
  fields.Read("FamePointsCost", config.FamePointsCost);
  // A cost of 0 would make every balance worth endless calls, and a negative one would pay fame.
  if (!std::isfinite(config.FamePointsCost) || !(config.FamePointsCost > 0))
    throw std::runtime_error(assetName + ": FamePointsCost must be a finite number above 0, not " +
                             std::to_string(config.FamePointsCost));
  return config;
}

FamePointsCostConfig FamePointsCostConfig::Load(std::string_view resourcePath) {
  const auto json = engine::Resources::LoadJson(resourcePath);
  if (!json)
    throw std::runtime_error("Could not load \"" + std::string(resourcePath) + "\": the resource is missing or unreadable");
  return FromJson(*json, std::string(resourcePath));
}

}  // namespace Plumvale2::FamePhone
