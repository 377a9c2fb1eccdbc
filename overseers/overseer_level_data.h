#pragma once

#include <string>
#include <vector>

namespace Plumvale2::OverseerService::OverseerLevelUp {

// One row of an overseer level table: the values in force while the overseer is at `Level`, and
// the costs paid to leave it.
struct OverseerLevelData {
  struct FruitCost {
    // Credit id of the fruit kind ("Fruit_Apple").
    std::string FruitId;
    int Quantity = 0;
  };

  int Level = 0;
  // Levelling up from this level raises the rank by one.
  bool IsRankUp = false;
  double AutoMoneyCollect = 0;
  double SecondsBetweenFruitCollection = 0;
  double MoneyBoost = 0;
  int TokenCost = 0;
  std::vector<FruitCost> FruitCosts;
};

}  // namespace Plumvale2::OverseerService::OverseerLevelUp
