#pragma once

#include <string>

namespace Plumvale2::Tree {

// The tree top of one stage.
struct TopBranchConfig {
  double BaseCost = 0;  // carried in the asset; no behaviour reads it
  // Money paid per touch.
  double BaseProfit = 0;
  // When set, a touch pays the per-cycle profit of the tier's last active branch instead.
  bool MirrorLastBranch = false;
  std::string TreeTopPrefab;         // tree-top view template
  std::string ProfitFeedBackPrefab;  // effect template
};

}  // namespace Plumvale2::Tree
