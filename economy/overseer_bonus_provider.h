#pragma once

#include <memory>

#include "economy/i_branch_bonus_provider.h"

namespace Plumvale2::OverseerService {
class IOverseerTreeAllocation;
}

namespace Plumvale2::Tree {

// The income boost of the overseer equipped on one tier, read anew at every call, so equipping,
// unequipping and levelling up change a branch's profit at once.
class OverseerBonusProvider final : public IBranchBonusProvider {
 public:
  // The allocation of the overseer service in the service locator; without a service the
  // multiplier stays 1.
  explicit OverseerBonusProvider(int tierIndex);
  OverseerBonusProvider(int tierIndex, std::shared_ptr<OverseerService::IOverseerTreeAllocation> allocation);

  // The equipped overseer's MoneyBoost; 1 when the tier is empty.
  double GetMultiplier() override;

 private:
  int tierIndex;
  std::shared_ptr<OverseerService::IOverseerTreeAllocation> overseerTreeAllocation;
};

}  // namespace Plumvale2::Tree
