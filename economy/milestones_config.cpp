/*
 * Turns a JSON asset into a checked table of milestone thresholds. Load fetches the asset and
 * hands it to FromJson, which returns the table only once its order has been checked.
 */
#include "economy/milestones_config.h"

#include <stdexcept>

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace Plumvale2::Tree {

MilestonesConfig MilestonesConfig::FromJson(const nlohmann::ordered_json& json, std::string name,
                                            const std::string& recordName) {
  MilestonesConfig config;
  config.Name = std::move(name);
  const engine::JsonFields fields(json, recordName);
  fields.ReadArray("MilestonesLevels", config.MilestonesLevels, &engine::JsonFields<nlohmann::ordered_json>::Integer<int>);
  const auto& levels = config.MilestonesLevels;
  // The empty check comes first because front() on an empty vector is undefined.
  if (levels.empty()) fields.Fail("MilestonesLevels", "must not be empty");
  if (levels.front() <= 0) fields.Fail("MilestonesLevels", "must start above 0, starts at " + std::to_string(levels.front()));
  for (std::size_t i = 1; i < levels.size(); ++i) {
    // Equal neighbours are refused too: 10, 25, 25 fails at i = 2.
    if (levels[i] <= levels[i - 1])
      fields.Fail("MilestonesLevels", "must ascend, but [" + std::to_string(i) + "] " + std::to_string(levels[i]) +
                                          " follows " + std::to_string(levels[i - 1]));
  }
  return config;
}

MilestonesConfig MilestonesConfig::Load(std::string_view path) {
  const auto json = engine::Resources::LoadJson(path);
  if (!json)
    throw std::runtime_error("Could not load the milestones configuration \"" + std::string(path) +
                             "\": the asset is missing or malformed.");
  // The name is the part after the last slash. Without a slash, rfind gives npos, and npos + 1
  // wraps to 0, so the whole path is kept.
  const std::string text(path);
  return FromJson(*json, text.substr(text.rfind('/') + 1), text);
}

}  // namespace Plumvale2::Tree
