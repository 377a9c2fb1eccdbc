#pragma once

#include <string>
#include <vector>

#include "economy/top_branch_config.h"
#include "economy/trunk_config.h"

namespace Plumvale2::Tree {

// One stage of a tier. Its Name is the key of the stage's saved row, unique in the tree.
struct StageConfig {
  std::string Name;
  std::string Root;  // the tier's root view template
  TopBranchConfig TreeTop;
  std::vector<TrunkConfig> TrunkConfigs;  // in order
  // The highest grow level; the stage starts at 0 and growing past MaxLevel completes it, so a
  // stage takes MaxLevel + 1 grows.
  int MaxLevel = 0;
};

}  // namespace Plumvale2::Tree
