#pragma once

#include <string>
#include <vector>

#include "economy/tier_config.h"
#include "economy/tier_drm.h"
#include "economy/tier_stage.h"
#include "engine/vector.h"

namespace Plumvale2::Tree {

// One tier at run time, with every stage the tier uses.
class TreeTier {
 public:
  // Id and CurrentStage come from the row. A saved stage index outside `stages` (a configuration
  // that lost stages since the save) is brought back into range with an error logged, as every
  // query indexes Stages with it.
  TreeTier(Plumvale2::Tree::TierConfig tierConfig, const ::GameEconomy::TierDRM& row, std::vector<TierStage> stages,
           bool first);

  // World position of the current stage's tree-top anchor, where the upgrade panel puts its grow
  // button; zero while no tree-top view is bound.
  engine::Vector3 GetTopBranchPosition() const;

  std::string Id;  // the tier asset's name
  int CurrentStage = 0;
  bool IsFirstTier = false;
  std::vector<TierStage> Stages;
  Plumvale2::Tree::TierConfig TierConfig;
};

}  // namespace Plumvale2::Tree
