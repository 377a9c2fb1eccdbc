#pragma once

#include <string>
#include <vector>

#include "features/landmark_level.h"

namespace Plumvale2::Landmarks {

// One landmark's configuration. Its asset name is the LandmarkEnum member's name.
struct LandmarkConfigEntry {
  std::string AssetName;
  std::string DisplayNameKey;
  // The quest rank from which it can be bought.
  int UnlockRank = 0;
  std::vector<LandmarkLevel> Levels;
};

}  // namespace Plumvale2::Landmarks
