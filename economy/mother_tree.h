#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/tree_drm.h"
#include "economy/tree_tier.h"

namespace Plumvale2::Tree {

// The tree at run time: every tier of the configuration, unlocked or not. Tiers 0 .. CurrentTier
// are the active tiers.
class MotherTree {
 public:
  // Id and CurrentTier come from the row; a saved tier index outside `tiers` is brought back into
  // range with an error logged.
  MotherTree(const ::GameEconomy::TreeDRM& row, std::vector<std::shared_ptr<TreeTier>> tiers);

  std::string Id;  // the tree asset's name
  int CurrentTier = 0;
  std::vector<std::shared_ptr<TreeTier>> Tree;
};

}  // namespace Plumvale2::Tree
