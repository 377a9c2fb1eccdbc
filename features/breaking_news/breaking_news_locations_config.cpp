/*
 * Builds the table of cut-scene locations from JSON, checking each entry against the tiers and
 * stages of the tree configuration. Loading reads the table, then the tiers, then each entry's
 * timeline through the timeline loader. An entry passes its checks in turn and is dropped at the
 * first failure, which adds one error line, so the entries kept are complete and in the order of
 * the resource.
 */
#include "features/breaking_news/breaking_news_locations_config.h"

#include <exception>

#include "engine/resources.h"
#include "features/breaking_news/breaking_news_tree_upgrade_location_entry.h"
#include "features/breaking_news/timeline_config_loader.h"

namespace BreakingNews {

BreakingNewsLocationsConfig::Tiers BreakingNewsLocationsConfig::ShippedTiers() {
  Tiers tiers;
  const auto json = engine::Resources::LoadJson(kTreeConfigPath);
  // Without a usable tier list the map stays empty, and every tree upgrade entry is then refused
  // for an unknown tier.
  if (!json || !json->contains("Tiers") || !json->at("Tiers").is_array()) return tiers;
  for (const auto& tier : json->at("Tiers")) {
    if (!tier.is_object() || !tier.contains("Name") || !tier.at("Name").is_string()) continue;
    // An integer MaxStagesAmount wins over the length of Stages. With neither, the tier is known
    // but has 0 stages, so no stage index is accepted for it.
    int stages = 0;
    if (tier.contains("MaxStagesAmount") && tier.at("MaxStagesAmount").is_number_integer())
      stages = tier.at("MaxStagesAmount").get<int>();
    else if (tier.contains("Stages") && tier.at("Stages").is_array())
      stages = static_cast<int>(tier.at("Stages").size());
    // If a name occurs twice, the later tier's count replaces the earlier one.
    tiers[tier.at("Name").get<std::string>()] = stages;
  }
  return tiers;
}

BreakingNewsLocationsConfig BreakingNewsLocationsConfig::FromJson(const nlohmann::ordered_json& json, const Tiers& tiers,
                                                                  const TimelineRules& rules) {
  BreakingNewsLocationsConfig config;
  const std::string asset = kPath;
  if (!json.is_object() || !json.contains("LocationEntries") || !json.at("LocationEntries").is_array()) {
    config.Errors.push_back(asset + ": LocationEntries: expected an array");
    return config;
  }
  const auto& entries = json.at("LocationEntries");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The index is the position in the JSON array, which differs from the one in the resulting
    // list once an entry has been left out.
    const std::string field = "LocationEntries[" + std::to_string(i) + "]";
    // Only records the error; the caller must still skip the entry. With ".Stage" and i = 2, the
    // line reads "<asset>: LocationEntries[2].Stage: <what>".
    const auto fail = [&](const std::string& member, const std::string& what) {
      config.Errors.push_back(asset + ": " + field + member + ": " + what);
    };
    const auto& e = entries[i];
    if (!e.is_object()) {
      fail("", "expected an object");
      continue;
    }
    // An entry without "$type" is taken as the plain class, which needs no tier or stage.
    const std::string type = e.value("$type", std::string("BreakingNewsLocationEntry"));
    if (type != "BreakingNewsTreeUpgradeLocationEntry" && type != "BreakingNewsLocationEntry") {
      fail(".$type", "unknown entry class \"" + type + "\"");
      continue;
    }
    // A value that is not a string compares unequal, so it is refused here as well.
    if (!e.contains("Location") || e.at("Location") != "GrowTree") {
      fail(".Location", "expected \"GrowTree\"");
      continue;
    }
    if (!e.contains("TimelineConfig") || !e.at("TimelineConfig").is_string()) {
      fail(".TimelineConfig", "expected the resource path of a timeline configuration");
      continue;
    }
    std::shared_ptr<BreakingNewsLocationEntry> entry;
    if (type == "BreakingNewsTreeUpgradeLocationEntry") {
      auto upgrade = std::make_shared<BreakingNewsTreeUpgradeLocationEntry>();
      if (!e.contains("Tier") || !e.at("Tier").is_string()) {
        fail(".Tier", "expected a tier name");
        continue;
      }
      upgrade->Tier = e.at("Tier").get<std::string>();
      const auto tier = tiers.find(upgrade->Tier);
      if (tier == tiers.end()) {
        fail(".Tier", "unknown tier \"" + upgrade->Tier + "\"");
        continue;
      }
      if (!e.contains("Stage") || !e.at("Stage").is_number_integer()) {
        fail(".Stage", "expected a stage index");
        continue;
      }
      upgrade->Stage = e.at("Stage").get<int>();
      // Stages count from zero: a tier with 3 stages accepts 0, 1 and 2.
      if (upgrade->Stage < 0 || upgrade->Stage >= tier->second) {
        fail(".Stage", "no stage " + std::to_string(upgrade->Stage) + " in " + upgrade->Tier + " (" +
                           std::to_string(tier->second) + " stages)");
        continue;
      }
      entry = upgrade;
    } else {
      entry = std::make_shared<BreakingNewsLocationEntry>();
    }
    // The loader reports a bad timeline by throwing. Catching it inside the loop costs only this
    // entry, which has not yet been added to the list.
    try {
      entry->TimelineConfig = TimelineConfigLoader::Load(e.at("TimelineConfig").get<std::string>(), rules);
    } catch (const std::exception& error) {
      fail(".TimelineConfig", error.what());
      continue;
    }
    config.LocationEntries.push_back(std::move(entry));
  }
  return config;
}

BreakingNewsLocationsConfig BreakingNewsLocationsConfig::Load() {
  const auto json = engine::Resources::LoadJson(kPath);
  if (!json) {
    BreakingNewsLocationsConfig config;
    config.Errors.push_back(std::string(kPath) + ": (file): missing or unreadable");
    return config;
  }
  return FromJson(*json, ShippedTiers(), TimelineRules::News());
}

}  // namespace BreakingNews
