#pragma once

#include <memory>
#include <string>

#include "economy/branch_product_config.h"

namespace Plumvale2::Tree {

// The economy of one branch. Its Name is the key of the branch's saved row, so it is unique.
struct BranchConfig {
  std::string Name;
  // Cost of the first level, which is also the price of the branch when the tree grows.
  double BaseCost = 0;
  // Growth of the cost per level; above 1.
  double UpgradeCoefficient = 0;
  // Money per cycle and per level.
  double BaseProfit = 0;
  // Seconds of one money cycle.
  int TimeRate = 0;
  int MinHitsToDropProducts = 1;  // carried in the asset; no behaviour reads it
  // The fruit the branch grows; never null once loaded.
  std::shared_ptr<const BranchProductConfig> ProductConfig;
  // The most fruits the branch can hold.
  int VisualProductsCapacity = 0;
  std::string ProfitFeedbackPrefab;  // effect template shown when money is taken
  std::string StatusBarPrefab;       // branch status view template
  // Quest rank needed before the tree can grow this branch.
  int RankLevelToUnlock = 0;
};

}  // namespace Plumvale2::Tree
