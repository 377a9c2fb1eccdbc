#pragma once

namespace Plumvale2::Tree {

// One factor of a branch's profit per cycle.
class IBranchBonusProvider {
 public:
  virtual ~IBranchBonusProvider() = default;

  virtual double GetMultiplier() = 0;
};

}  // namespace Plumvale2::Tree
