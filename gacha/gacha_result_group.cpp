/*
 * Picks an entry by a uniform random index.
 */
#include "gacha/gacha_result_group.h"

namespace GachaSystem {

std::shared_ptr<GachaResultEntry> GachaResultGroup::GetResult(engine::Random& random) const {
  if (ResultEntries.empty()) return nullptr;
  // The int upper bound has to be exclusive, as the size is no valid index.
  return ResultEntries[static_cast<std::size_t>(random.Range(0, static_cast<int>(ResultEntries.size())))];
}

}  // namespace GachaSystem
