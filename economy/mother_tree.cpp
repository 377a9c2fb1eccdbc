/*
 * Builds the run-time tree from its saved row and moves a saved tier that lies outside the given
 * tiers to the nearest end.
 */
#include "economy/mother_tree.h"

#include <utility>

#include "engine/log.h"

namespace Plumvale2::Tree {

MotherTree::MotherTree(const ::GameEconomy::TreeDRM& row, std::vector<std::shared_ptr<TreeTier>> tiers)
    : Id(row.Id), CurrentTier(row.CurrentTier), Tree(std::move(tiers)) {
  const int last = static_cast<int>(Tree.size()) - 1;
  // With three tiers a saved 9 becomes 2 and -1 becomes 0. Without tiers last is -1 and the saved
  // value stays, as no index would fit.
  if (last >= 0 && (CurrentTier < 0 || CurrentTier > last)) {
    const int kept = CurrentTier < 0 ? 0 : last;
    engine::Log::Error("MotherTree: saved tier " + std::to_string(CurrentTier) + " of \"" + Id + "\" is outside its " +
                       std::to_string(Tree.size()) + " tiers; using tier " + std::to_string(kept) + ".");
    CurrentTier = kept;
  }
}

}  // namespace Plumvale2::Tree
