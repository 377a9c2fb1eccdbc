/*
 * Reads overseer records from JSON, attaches a level table to each, and checks the result in a
 * separate step. Load skips ignored records and fetches each table path once per call, so records
 * naming the same path point to the same object. Validate then goes through the records in order
 * and stops at the first fault, checking each shared table once. Callers must run Validate
 * themselves before relying on ids, levels or costs.
 */
#include "overseers/overseer_config_loader.h"

#include <map>
#include <set>

#include "engine/json_fields.h"
#include "engine/resources.h"
#include "overseers/overseer_rarity.h"

namespace Plumvale2::OverseerService {

namespace {

using engine::JsonFields;
using engine::JsonRecordError;
using OverseerLevelUp::OverseerLevelData;
using OverseerLevelUp::OverseersProgressionConfig;
using Json = nlohmann::ordered_json;

// Builds messages such as "<asset>.MaxLevel: must be at least 1, is 0". Being noreturn, it lets
// the checks below go on as if their condition held.
[[noreturn]] void Fail(const std::string& asset, const std::string& member, const std::string& what) {
  throw JsonRecordError(asset + "." + member + ": " + what);
}

OverseerLevelData::FruitCost ReadFruitCost(const Json& json, const std::string& name) {
  JsonFields fields(json, name);
  OverseerLevelData::FruitCost cost;
  fields.Read("FruitId", cost.FruitId);
  fields.Read("Quantity", cost.Quantity);
  return cost;
}

// Converts one element of LevelUpData, with the nested fruit costs read by ReadFruitCost. Values
// are taken as they come; ranges and level order are left to ValidateTable.
OverseerLevelData ReadLevelData(const Json& json, const std::string& name) {
  JsonFields fields(json, name);
  OverseerLevelData data;
  fields.Read("Level", data.Level);
  fields.Read("IsRankUp", data.IsRankUp);
  fields.Read("AutoMoneyCollect", data.AutoMoneyCollect);
  fields.Read("SecondsBetweenFruitCollection", data.SecondsBetweenFruitCollection);
  fields.Read("MoneyBoost", data.MoneyBoost);
  fields.Read("TokenCost", data.TokenCost);
  fields.ReadArray("FruitCosts", data.FruitCosts, ReadFruitCost);
  return data;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

OverseersProgressionConfig OverseerConfigLoader::ReadProgression(const Json& json, const std::string& assetName) {
  JsonFields fields(json, assetName);
  OverseersProgressionConfig table;
  // Kept so that later checks can name the table at fault rather than the overseer record that
  // uses it.
  table.AssetName = assetName;
  fields.ReadArray("LevelUpData", table.LevelUpData, ReadLevelData);
  return table;
}

std::vector<OverseerConfig> OverseerConfigLoader::LoadFromResources() {
  auto records = engine::Resources::LoadAll(kConfigFolder);
  // Changes the names in place from bare record names to full resource paths, so a record "X" is
  // reported as "Configs/Overseers/OverseerConfigs/X".
  for (auto& [name, record] : records) name = std::string(kConfigFolder) + "/" + name;
  return Load(records, [](const std::string& path) { return engine::Resources::LoadJson(path); });
}

std::vector<OverseerConfig> OverseerConfigLoader::Load(const std::vector<std::pair<std::string, Json>>& records,
                                                       const TableSource& tables) {
  // Lives for one call, so tables are shared among the records of one Load but not between two
  // calls.
  std::map<std::string, std::shared_ptr<const OverseersProgressionConfig>> loadedTables;
  std::vector<OverseerConfig> configs;
  for (const auto& [assetName, record] : records) {
    JsonFields fields(record, assetName);
    OverseerConfig config;
    config.AssetName = assetName;
    // Read first, so an ignored record may lack an id or a level table without causing an error.
    fields.Read("Ignore", config.Ignore);
    if (config.Ignore) continue;

    fields.Read("Id", config.Id);
    fields.Read("CardImagePrefab", config.CardImagePrefab);
    fields.Read("AllocatedImagePrefab", config.AllocatedImagePrefab);
    fields.Read("InGameSprite", config.InGameSprite);
    fields.Read("Avatar", config.Avatar);
    // The record holds only a path, while the configuration holds the table itself, so the path
    // stays in a local.
    std::string tablePath;
    fields.Read("ProgressionConfig", tablePath);
    fields.Read("Name", config.Name);
    fields.Read("Description", config.Description);
    fields.Read("Rarity", config.Rarity);
    fields.Read("HasAutoMoneyCollector", config.HasAutoMoneyCollector);
    fields.Read("HasAutoFruitCollector", config.HasAutoFruitCollector);
    fields.Read("MaxLevel", config.MaxLevel);
    fields.Read("IncomeRarityBoost", config.IncomeRarityBoost);

    if (tablePath.empty()) Fail(assetName, "ProgressionConfig", "names no level table");
    auto found = loadedTables.find(tablePath);
    // Only the first record naming a path gets here. A failed lookup throws before anything is
    // cached, so the map never holds a null table.
    if (found == loadedTables.end()) {
      auto json = tables(tablePath);
      if (!json) Fail(assetName, "ProgressionConfig", "no level table found at " + Quoted(tablePath));
      auto table = std::make_shared<const OverseersProgressionConfig>(ReadProgression(*json, tablePath));
      found = loadedTables.emplace(tablePath, std::move(table)).first;
    }
    config.ProgressionConfig = found->second;
    configs.push_back(std::move(config));
  }
  return configs;
}

// Checks every row, including those above the MaxLevel of the overseers using the table. An empty
// table passes here; Validate rejects it through its row count.
void OverseerConfigLoader::ValidateTable(const OverseersProgressionConfig& table) {
  const std::string& asset = table.AssetName;
  for (std::size_t i = 0; i < table.LevelUpData.size(); ++i) {
    const auto& row = table.LevelUpData[i];
    const std::string at = "LevelUpData[" + std::to_string(i) + "]";
    // Keeps the row for level L at index L - 1. Levels 1, 2, 4 fail at index 2, where level 3 is
    // expected. The cast avoids comparing a signed with an unsigned number.
    if (row.Level != static_cast<int>(i) + 1)
      Fail(asset, at + ".Level", "is " + std::to_string(row.Level) + ", row " + std::to_string(i) +
                                     " must describe level " + std::to_string(i + 1));
    if (row.TokenCost < 0) Fail(asset, at + ".TokenCost", "must not be negative");
    // A quantity of 0 is accepted, but a cost must still name its fruit.
    for (std::size_t j = 0; j < row.FruitCosts.size(); ++j) {
      const auto& cost = row.FruitCosts[j];
      const std::string costAt = at + ".FruitCosts[" + std::to_string(j) + "]";
      if (cost.FruitId.empty()) Fail(asset, costAt + ".FruitId", "must name a fruit credit");
      if (cost.Quantity < 0) Fail(asset, costAt + ".Quantity", "must not be negative");
    }
  }
}

void OverseerConfigLoader::Validate(const std::vector<OverseerConfig>& configs) {
  // Maps each id to the record that used it first, so a duplicate can be reported with both names.
  std::map<std::string, std::string> assetById;
  // Compares tables by address, which works because Load gives the same object to records with the
  // same path. The configurations keep the tables alive during the check.
  std::set<const OverseersProgressionConfig*> checkedTables;
  for (const auto& config : configs) {
    const std::string& asset = config.AssetName;
    if (config.Id.empty()) Fail(asset, "Id", "must not be empty");
    // On a duplicate, emplace leaves the existing entry alone, so earlier refers to the first
    // record with this id and fresh is false.
    const auto [earlier, fresh] = assetById.emplace(config.Id, asset);
    if (!fresh) Fail(asset, "Id", Quoted(config.Id) + " is already the id of " + earlier->second);
    if (!OverseerRarity::IsKnown(config.Rarity))
      Fail(asset, "Rarity", Quoted(config.Rarity) + " is not one of Common, Uncommon, Rare, Legendary");
    if (config.MaxLevel < 1) Fail(asset, "MaxLevel", "must be at least 1, is " + std::to_string(config.MaxLevel));
    if (!config.ProgressionConfig) Fail(asset, "ProgressionConfig", "has no level table");

    const auto& table = *config.ProgressionConfig;
    // Insertion succeeds only the first time a table is seen. This comes before the row count
    // below, since counting rows proves that levels 1 to MaxLevel are covered only once their
    // numbering is known to be gapless.
    if (checkedTables.insert(&table).second) ValidateTable(table);
    const auto rows = static_cast<int>(table.LevelUpData.size());
    // A longer table is accepted, which lets overseers with different maximum levels share one.
    if (rows < config.MaxLevel)
      Fail(asset, "MaxLevel",
           std::to_string(config.MaxLevel) + " needs a row for every level from 1 to " +
               std::to_string(config.MaxLevel) + ", but " + table.AssetName + ".LevelUpData has " +
               std::to_string(rows));
    // Counted for each overseer, even with a shared table, because the result depends on MaxLevel.
    // The row at MaxLevel is left out, as no level-up starts from there: with rank-up rows 5 and
    // 10, MaxLevel 10 gives one rank and MaxLevel 11 gives two.
    int rankUps = 0;
    for (const auto& row : table.LevelUpData)
      if (row.IsRankUp && row.Level < config.MaxLevel) ++rankUps;
    if (rankUps > OverseersProgressionConfig::kMaxRank)
      Fail(asset, "MaxLevel",
           "reaches rank " + std::to_string(rankUps) + " in " + table.AssetName + ", at most " +
               std::to_string(OverseersProgressionConfig::kMaxRank) + " is supported");
  }
}

}  // namespace Plumvale2::OverseerService
