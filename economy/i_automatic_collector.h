#pragma once

#include <map>
#include <string>

namespace GameEconomy {

// The overseers' automatic collection: money once a second and fruit at the overseer's pace on
// every tier whose overseer can collect them, plus what they gathered while the game was closed
// (shown and doubled by the managers' welcome-back popup). Main thread only.
class IAutomaticCollector {
 public:
  virtual ~IAutomaticCollector() = default;

  // Fruit credited for the time the game was closed, by fruit credit id.
  virtual const std::map<std::string, int>& OfflineCollectedFruits() const = 0;
  // Money credited for the time the game was closed.
  virtual double OfflineCollectedMoney() const = 0;
  virtual void SetOfflineCollectedMoney(double value) = 0;

  // The tier's one-second money tick, for an unlocked tier (whether or not an overseer sits there).
  virtual void StartTierAutomaticCollector(int tierIndex) = 0;
  // The tier's fruit tick at its overseer's pace, when an overseer sits there.
  virtual void StartTierFruitAutomaticCollector(int tierIndex) = 0;
  // Once, after the branches have counted their offline cycles: each money-collecting overseer
  // takes its share of the time the game was closed.
  virtual void CollectOfflineMoney() = 0;
  // Called by a fruit producer while it counts its offline fruit: the tier's overseer credits the
  // collections it would have made out of `produced`; the result is what stays on the branch.
  virtual int CollectOfflineFruits(int produced, const std::string& fruitId, const std::string& branchName) = 0;
};

}  // namespace GameEconomy
