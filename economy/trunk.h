#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Plumvale2::Tree {

class Branch;  // the economy's money-producing branch

// One trunk of a stage with its branches, in slot order (skipped slots left out).
class Trunk {
 public:
  Trunk(std::string trunkPrefab, std::vector<std::shared_ptr<Branch>> branches, int level);

  std::string TrunkPrefab;  // trunk view template
  // Shared: one branch may stand in the trunks of several stages.
  std::vector<std::shared_ptr<Branch>> Branches;
  // The stage level from which the trunk's view is shown.
  int Level = 0;
};

}  // namespace Plumvale2::Tree
