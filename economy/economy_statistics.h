#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/upgrade_bought.h"
#include "economy/upgrade_type.h"

namespace GameEconomy::Analytics {

// What the player did since the last batch of "upgrade_bought": the upgrades bought (one record
// per item and tier) and the tiers collected on by touch. Main thread only.
class EconomyStatistics {
 public:
  // Maps that keep the order in which their keys were first added; they hold a handful of
  // entries, so a linear search is enough.
  using UpgradesById = std::vector<std::pair<std::string, std::vector<UpgradeBought>>>;
  using UpgradesByType = std::vector<std::pair<UpgradeType, UpgradesById>>;

  // activeTierCount answers the economy's number of active tiers now; it is asked whenever the
  // touched-tier flags may have to grow for a tier unlocked since the last Reset.
  explicit EconomyStatistics(std::function<int()> activeTierCount);

  // Starts a new batch: numberOfTiers flags at 0 and no upgrades.
  void Reset(int numberOfTiers);

  void RegisterCollectOnTier(int tier);
  void RegisterBranchUpgrade(const std::string& id, const std::string& credit, int before, int after, int tier);
  // Filed as an upgrade from currentTier - 1 to currentTier on currentTier.
  void RegisterTierUpgradeAnalytics(const std::string& tierId, const std::string& credit, int currentTier);
  void RegisterMoneyCollectorUpgradeAnalytics(const std::string& id, const std::string& credit, int before, int after,
                                              int tier);
  // Widens the touched-tier flags to the number of active tiers, keeping the old entries.
  void FixTiersWithCollectCount();

  // One flag per active tier: 1 when collected on by touch in this batch.
  const std::vector<int>& TiersWithCollect() const { return tiersWithCollect; }
  const UpgradesByType& Upgrades() const { return upgradesBought; }

 private:
  void RegisterUpgrade(UpgradeType type, const std::string& id, const std::string& credit, int before, int after,
                       int tier);

  std::function<int()> activeTierCount;
  std::vector<int> tiersWithCollect;
  UpgradesByType upgradesBought;
};

}  // namespace GameEconomy::Analytics
