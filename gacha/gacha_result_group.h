#pragma once

#include <memory>
#include <vector>

#include "engine/random.h"
#include "gacha/gacha_result_entry.h"

namespace GachaSystem {

// Entries that share one weight. Weight is per entry, so a group with more entries is picked
// more often.
class GachaResultGroup {
 public:
  int Weight = 0;
  std::vector<std::shared_ptr<GachaResultEntry>> ResultEntries;

  // One entry, each equally likely; null for a group without entries.
  std::shared_ptr<GachaResultEntry> GetResult(engine::Random& random = engine::Random::Default()) const;
};

}  // namespace GachaSystem
