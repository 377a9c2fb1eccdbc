#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/trunk.h"

namespace Plumvale2::Tree {

class TopBranch;  // the stage's tree top

// One stage of a tier at run time. Only the current stage of each unlocked tier takes part in
// play.
class TierStage {
 public:
  TierStage(std::string id, std::vector<Trunk> trunks, std::shared_ptr<TopBranch> topBranch, int currentLevel,
            int maxLevel, std::string root);

  // The grow level: 0 at first, past MaxLevel once the stage is complete.
  int Level = 0;
  std::string Id;  // the stage asset's name
  int MaxLevel = 0;
  std::vector<Trunk> Trunks;
  std::string RootPrefab;  // the tier's root view template
  std::shared_ptr<TopBranch> topBranch;
};

}  // namespace Plumvale2::Tree
