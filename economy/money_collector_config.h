#pragma once

#include <string>

namespace Plumvale2::Tree {

// The touch collector's balancing. Its Name is the key of the collector's saved row.
struct MoneyCollectorConfig {
  std::string Name;
  // Capacity of one touch at level 0 and milestone 0.
  double BaseCollectValue = 0;
  double BaseCost = 0;
  double UpgradeCoefficient = 0;  // above 1
};

}  // namespace Plumvale2::Tree
