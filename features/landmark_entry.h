#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/landmark_enum.h"
#include "shop/virtual_products/product_price.h"

namespace Plumvale2::Landmarks {

// A landmark as the run knows it: its level and what the next level costs.
struct LandmarkEntry {
  LandmarkEntry(LandmarkEnum name, std::string displayNameKey, int level, int rankUnlock, double cost,
                std::optional<std::vector<VirtualProducts::ProductPrice>> additionalCost)
      : Name(name),
        Level(level),
        RankUnlock(rankUnlock),
        DisplayNameKey(std::move(displayNameKey)),
        CostToUpgrade(cost),
        additinalCost(std::move(additionalCost)) {}

  LandmarkEnum Name;
  int Level;
  int RankUnlock;
  std::string DisplayNameKey;
  // The next level's money price; 0 when there is no next level.
  double CostToUpgrade;
  // The next level's fruit prices; absent when there is no next level.
  std::optional<std::vector<VirtualProducts::ProductPrice>> additinalCost;
};

}  // namespace Plumvale2::Landmarks
