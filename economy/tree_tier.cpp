#include "economy/tree_tier.h"

#include <utility>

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
  if (last >= 0 && (CurrentStage < 0 || CurrentStage > last)) {
    const int kept = CurrentStage < 0 ? 0 : last;
    engine::Log::Error("TreeTier: saved stage " + std::to_string(CurrentStage) + " of tier \"" + Id +
                       "\" is outside its " + std::to_string(Stages.size()) + " stages; using stage " +
                       std::to_string(kept) + ".");
    CurrentStage = kept;
  }
}

}  // namespace Plumvale2::Tree
