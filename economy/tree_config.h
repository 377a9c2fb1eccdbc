#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/branch_config.h"
#include "economy/branch_product_config.h"
#include "economy/money_collector_config.h"
#include "economy/tier_config.h"

namespace Plumvale2::Tree {

// The whole tree's balancing, asset "Configs/Tree/TreeConfig". In the asset, BranchConfigs holds
// every branch economy by name and the slots of the trunks refer to those names; each branch
// refers to its fruit by the fruit asset's name.
struct TreeConfig {
  std::string Name;  // the asset's name, key of the tree's saved row
  Plumvale2::Tree::MoneyCollectorConfig MoneyCollectorConfig;
  std::vector<std::shared_ptr<const BranchConfig>> BranchConfigs;
  std::vector<TierConfig> Tiers;  // first first; the tree has exactly these tiers

  // Reads the asset at `assetPath` member by member (a missing member keeps its default, a wrong
  // type is an error), resolves the references against `fruits` and checks it: at least one
  // tier; names present and unique per kind (branches, tiers, stages); cost coefficients above 1,
  // base costs and the touch capacity above 0, cycle times above 0; 1 <= MaxStagesAmount <=
  // stages; MaxLevel >= 0; every reference known; a branch at most once per stage index over
  // the used stages of all tiers. Errors throw engine::JsonRecordError whose message names the
  // asset path, the record (with its Name) and the member.
  static TreeConfig FromJson(const nlohmann::ordered_json& json, const std::string& assetPath,
                             const std::vector<std::shared_ptr<const BranchProductConfig>>& fruits);
};

}  // namespace Plumvale2::Tree
