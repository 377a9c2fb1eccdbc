/*
 * Sets up a tier from its saved row and answers where its tree top stands. The constructor
 * corrects the saved stage once, so later lookups can index Stages with it.
 */
#include "economy/tree_tier.h"

#include <utility>

#include "economy/top_branch.h"
#include "engine/log.h"

namespace Plumvale2::Tree {

TreeTier::TreeTier(Plumvale2::Tree::TierConfig tierConfig, const ::GameEconomy::TierDRM& row,
                   std::vector<TierStage> stages, bool first)
    : Id(row.Id),
      CurrentStage(row.CurrentStage),
      IsFirstTier(first),
      Stages(std::move(stages)),
      TierConfig(std::move(tierConfig)) {
  const int last = static_cast<int>(Stages.size()) - 1;
  // With 3 stages a saved 5 becomes 2 and a saved -1 becomes 0. Without stages there is no valid
  // index, so the value is kept.
  if (last >= 0 && (CurrentStage < 0 || CurrentStage > last)) {
    const int kept = CurrentStage < 0 ? 0 : last;
    engine::Log::Error("TreeTier: saved stage " + std::to_string(CurrentStage) + " of tier \"" + Id +
                       "\" is outside its " + std::to_string(Stages.size()) + " stages; using stage " +
                       std::to_string(kept) + ".");
    CurrentStage = kept;
  }
}

engine::Vector3 TreeTier::GetTopBranchPosition() const {
  // Checked again because Stages may be empty and both members are public.
  if (CurrentStage < 0 || CurrentStage >= static_cast<int>(Stages.size())) return engine::Vector3::Zero();
  const auto& top = Stages[static_cast<std::size_t>(CurrentStage)].topBranch;
  return top ? top->GetTopPosition() : engine::Vector3::Zero();
}

}  // namespace Plumvale2::Tree
