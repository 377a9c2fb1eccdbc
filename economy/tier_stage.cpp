/*
 * Builds a stage from parts its caller has already made, moving in the trunks and sharing
 * ownership of the tree top; it checks nothing.
 */
#include "economy/tier_stage.h"

#include <utility>

namespace Plumvale2::Tree {

TierStage::TierStage(std::string id, std::vector<Trunk> trunks, std::shared_ptr<TopBranch> topBranch, int currentLevel,
                     int maxLevel, std::string root)
    : Level(currentLevel),
      Id(std::move(id)),
      MaxLevel(maxLevel),
      Trunks(std::move(trunks)),
      RootPrefab(std::move(root)),
      topBranch(std::move(topBranch)) {}

}  // namespace Plumvale2::Tree
