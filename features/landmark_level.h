#pragma once

#include <string>

namespace Plumvale2::Landmarks {

// One level of a landmark: its number (from 1) and the sprite it shows. All zero when absent.
struct LandmarkLevel {
  int Level = 0;
  std::string Image;
  int BoostValue = 0;

  bool operator==(const LandmarkLevel&) const = default;
};

}  // namespace Plumvale2::Landmarks
