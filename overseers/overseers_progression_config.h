#pragma once

#include <string>
#include <vector>

#include "overseers/overseer_level_data.h"

namespace Plumvale2::OverseerService::OverseerLevelUp {

// A level table; row i describes level i + 1. Several overseers may share one table, so a table
// may run past an overseer's MaxLevel.
struct OverseersProgressionConfig {
  // Star views show at most this rank, so a table holds at most this many rank-up rows below an
  // overseer's MaxLevel.
  static constexpr int kMaxRank = 15;

  // Resource path the table was loaded from; names it in error messages.
  std::string AssetName;
  std::vector<OverseerLevelData> LevelUpData;
};

}  // namespace Plumvale2::OverseerService::OverseerLevelUp
