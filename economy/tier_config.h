#pragma once

#include <string>
#include <vector>

#include "economy/stage_config.h"

namespace Plumvale2::Tree {

// One tier of the tree. Its Name is the key of the tier's saved row, unique in the tree.
struct TierConfig {
  std::string Name;
  std::vector<StageConfig> Stages;  // first first
  // The stages the tier uses (0 .. MaxStagesAmount - 1); between 1 and the number of Stages.
  int MaxStagesAmount = 0;
};

}  // namespace Plumvale2::Tree
