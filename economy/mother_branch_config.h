#pragma once

#include <memory>
#include <string>

#include "economy/branch_config.h"

namespace Plumvale2::Tree {

// One branch slot of a trunk.
struct MotherBranchConfig {
  std::string BranchPrefab;  // branch view template for this slot
  // May be null: the loader then logs an error and skips the slot. The same config may stand in
  // slots of several stages (at most once per stage index): it is one branch whose view differs
  // per stage.
  std::shared_ptr<const Plumvale2::Tree::BranchConfig> BranchConfig;
  // The stage level from which this slot's branch view is shown.
  int BranchLevel = 0;
};

}  // namespace Plumvale2::Tree
