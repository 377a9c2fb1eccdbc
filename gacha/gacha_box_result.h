#pragma once

#include <memory>

#include "gacha/gacha_result_entry.h"
#include "gacha/gacha_result_group.h"

namespace GachaSystem {

// What one draw picked. The group is a copy: the box reorders its own list at every draw.
struct GachaBoxResult {
  std::shared_ptr<GachaResultEntry> Entry;
  GachaResultGroup Group;
};

}  // namespace GachaSystem
