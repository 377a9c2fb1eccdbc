/*
 * Turns the overseer on one tier into an income multiplier, with 1 as the neutral answer when
 * there is no allocation or no overseer. The allocation is fetched once, at construction, and the
 * overseer at every call.
 */
#include "economy/overseer_bonus_provider.h"

#include <utility>

#include "foundation/game_services.h"
#include "overseers/i_overseer_service.h"
#include "overseers/i_overseer_tree_allocation.h"

namespace Plumvale2::Tree {

namespace {

std::shared_ptr<OverseerService::IOverseerTreeAllocation> LookUpAllocation() {
  const auto service = ServiceLocator::GameServices::GetService<OverseerService::IOverseerService>();
  return service ? service->OverseerTreeAllocation() : nullptr;
}

}  // namespace

// The lookup happens here only, so a service registered after construction is not picked up.
OverseerBonusProvider::OverseerBonusProvider(int tierIndex) : OverseerBonusProvider(tierIndex, LookUpAllocation()) {}

OverseerBonusProvider::OverseerBonusProvider(int tierIndex,
                                             std::shared_ptr<OverseerService::IOverseerTreeAllocation> allocation)
    : tierIndex(tierIndex), overseerTreeAllocation(std::move(allocation)) {}

double OverseerBonusProvider::GetMultiplier() {
  if (!overseerTreeAllocation) return 1;
  // Not kept between calls, since the tier's overseer may change.
  const auto overseer = overseerTreeAllocation->GetEquippedOverseerAt(tierIndex);
  return overseer ? overseer->MoneyBoost() : 1;
}

}  // namespace Plumvale2::Tree
