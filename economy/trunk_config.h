#pragma once

#include <string>
#include <vector>

#include "economy/mother_branch_config.h"

namespace Plumvale2::Tree {

struct TrunkConfig {
  std::string TrunkPrefab;  // trunk view template
  // The stage level from which the trunk's view is shown.
  int TrunkLevel = 0;
  std::vector<MotherBranchConfig> MotherBranches;  // in order
};

}  // namespace Plumvale2::Tree
