/*
 * Switches a branch's particle object from two sources: one delayed look at the allocation after
 * start, and the allocation's equip and unequip events, filtered by tier. The tier is read through
 * a callback at each use, so a branch bound late is compared by its present tier.
 */
#include "overseers/ui/overseer_branch_feedback.h"

#include "engine/awaitables.h"
#include "engine/log.h"
#include "foundation/game_services.h"
#include "overseers/i_overseer_service.h"

namespace Plumvale2::OverseerService::Feedbacks {

OverseerBranchFeedback::OverseerBranchFeedback(engine::GameObject* spawner, std::function<int()> tierIndex,
                                               std::shared_ptr<IOverseerTreeAllocation> allocation)
    : particleSpawner(spawner), tierIndex(std::move(tierIndex)), allocation(std::move(allocation)) {}

void OverseerBranchFeedback::Start() {
  if (!allocation)
    if (const auto service = ServiceLocator::GameServices::GetService<IOverseerService>())
      allocation = service->OverseerTreeAllocation();
  if (!allocation) {
    engine::Log::Error("OverseerBranchFeedback: there is no overseer allocation; the branch shows no overseer particles.");
    return;
  }
  // Subscribed before the delay begins, so an overseer equipped during the wait shows at once.
  equipped = allocation->OnEquippedOverseerInTreeRank().Add(this, &OverseerBranchFeedback::OnEquipped);
  unequipped = allocation->OnUnequippedOverseerInTreeRank().Add(this, &OverseerBranchFeedback::OnUnequipped);
  // The routine gets a handle instead of a raw pointer, because the branch may be destroyed while
  // it waits.
  engine::Handle<OverseerBranchFeedback> self(this);
  Routines().Start([self](std::stop_token token) { return ShowAfterDelay(self, std::move(token)); });
}

engine::Task<void> OverseerBranchFeedback::ShowAfterDelay(engine::Handle<OverseerBranchFeedback> self,
                                                          std::stop_token token) {
  co_await engine::Delay(kStartDelaySeconds, engine::TimeKind::Scaled, token);
  auto* feedback = self.Get();
  if (!feedback || !feedback->allocation || !feedback->tierIndex) co_return;
  // This look can only switch the particles on; an empty tier leaves the object as it was.
  if (feedback->allocation->GetEquippedOverseerAt(feedback->tierIndex())) feedback->Show(true);
}

void OverseerBranchFeedback::OnDestroy() {
  // The allocation is shared and may outlive this branch, so its events must no longer reach it.
  equipped.Reset();
  unequipped.Reset();
}

void OverseerBranchFeedback::OnEquipped(const std::string&, int tier) {
  if (tierIndex && tier == tierIndex()) Show(true);
}

void OverseerBranchFeedback::OnUnequipped(const std::string&, int tier) {
  if (tierIndex && tier == tierIndex()) Show(false);
}

void OverseerBranchFeedback::Show(bool show) {
  if (auto* spawner = particleSpawner.Get()) spawner->SetActive(show);
}

}  // namespace Plumvale2::OverseerService::Feedbacks
