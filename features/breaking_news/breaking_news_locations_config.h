#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/breaking_news/breaking_news_location_entry.h"
#include "features/breaking_news/timeline_rules.h"

namespace BreakingNews {

// The table of where cut-scenes are told, resource "Configs/BreakingNews/Locations/
// BreakingNewsLocationsConfig":
//   {"LocationEntries": [{"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree",
//     "Tier": "Tier2", "Stage": 0, "TimelineConfig": "Configs/BreakingNews/Timelines/Tier2_Stage0"}]}
// An entry that names an unknown tier or stage, or whose timeline does not load, is left out
// with an error naming the asset and the field (that cut-scene is never played); the rest stay.
class BreakingNewsLocationsConfig {
 public:
  static constexpr const char* kPath = "Configs/BreakingNews/Locations/BreakingNewsLocationsConfig";
  static constexpr const char* kTreeConfigPath = "Configs/Tree/TreeConfig";

  std::vector<std::shared_ptr<const BreakingNewsLocationEntry>> LocationEntries;
  // One line per entry left out, "<asset>: <field>: <what>".
  std::vector<std::string> Errors;

  // Tier name to its number of stages, as the tree configuration gives them.
  using Tiers = std::map<std::string, int>;
  static Tiers ShippedTiers();

  static BreakingNewsLocationsConfig FromJson(const nlohmann::ordered_json& json, const Tiers& tiers,
                                              const TimelineRules& rules);
  // The shipped table; a missing one is one error and no entries.
  static BreakingNewsLocationsConfig Load();
};

}  // namespace BreakingNews
