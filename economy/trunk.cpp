/*
 * Builds a trunk by moving the given template name and branch list into it.
 */
#include "economy/trunk.h"

#include <utility>

namespace Plumvale2::Tree {

Trunk::Trunk(std::string trunkPrefab, std::vector<std::shared_ptr<Branch>> branches, int level)
    : TrunkPrefab(std::move(trunkPrefab)), Branches(std::move(branches)), Level(level) {}

}  // namespace Plumvale2::Tree
