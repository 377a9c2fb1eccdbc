#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "gacha/gacha_box_result.h"
#include "gacha/gacha_entry_kinds.h"
#include "gacha/gacha_result_group.h"

namespace GachaSystem {

// A box of weighted groups of prizes. Every entry's chance is its group's Weight divided by the
// sum over the groups of Weight times entry count. Main thread only: a draw reorders the groups.
class GachaBoxConfig {
 public:
  // A label for the editor; the game does not read it.
  std::string Name;
  std::vector<GachaResultGroup> ResultGroups;

  // Throws engine::JsonRecordError for a member of the wrong type or an unknown entry class.
  static GachaBoxConfig FromJson(const GachaEntryKinds::Json& json, const std::string& recordName,
                                 const GachaEntryKinds& kinds);
  // Also throws std::runtime_error naming the path when the resource is missing or unreadable.
  static GachaBoxConfig Load(std::string_view resourcePath, const GachaEntryKinds& kinds);

  // One draw: r uniform in [0, 100], the group it falls in, an entry of that group picked
  // uniformly, then that entry's hook. A box that fails Validate may give no entry.
  GachaBoxResult GetBoxResult(engine::Random& random = engine::Random::Default());

  // The walk of a draw for a given r in [0, 100], in single precision as the shipped odds were
  // tuned: sorts the groups by Weight (ascending, stable) and returns the index of the picked
  // group in that order. Past the last group (r at 100, or float error in the shares) the last
  // group is picked. Throws std::logic_error for a box without groups.
  std::size_t PickGroup(float r);

  // What makes a box unfit to draw from: no groups, a group without entries or with a null
  // entry, a negative weight, no group weighing above 0. Each text names the group by index.
  std::vector<std::string> Validate() const;
};

}  // namespace GachaSystem
