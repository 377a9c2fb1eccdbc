/*
 * Prices an item's next levels and records the levels bought. Each price query takes fresh terms
 * from Costs() and passes them with the current level to UpgradesUtils. UpgradeTillMax turns money
 * into a count for UpgradeItem, while AddLevels changes the level and milestone.
 */
#include "economy/upgradable_item.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "economy/upgrades_utils.h"

namespace GameEconomy {

using Plumvale2::Utils::UpgradesUtils;

// Inside the parentheses the names mean the parameters, not the members.
UpgradableItem::UpgradableItem(int upgradeLevel, int milestoneLevel, std::vector<int> milestones)
    : milestoneLevel(std::max(milestoneLevel, 0)),
      upgradeLevel(std::max(upgradeLevel, 0)),
      milestones(std::move(milestones)) {}

double UpgradableItem::GetUpgradeCost() {
  const CostTerms costs = Costs();
  return UpgradesUtils::GetUpgradeCost(costs.upgradeCoefficient, upgradeLevel, costs.baseCost);
}

double UpgradableItem::GetUpgradeCostForN(int n) {
  const CostTerms costs = Costs();
  return UpgradesUtils::GetUpgradeCostMultiple(costs.upgradeCoefficient, upgradeLevel, costs.baseCost, n);
}

double UpgradableItem::GetMaxUpgradeCost(double money) {
  const CostTerms costs = Costs();
  return UpgradesUtils::GetMaxUpgradeCost(money, costs.upgradeCoefficient, upgradeLevel, costs.baseCost);
}

int UpgradableItem::CalculateMaxUpgrades(double money) {
  const CostTerms costs = Costs();
  return UpgradesUtils::CalculateMaxUpgrades(money, costs.upgradeCoefficient, upgradeLevel, costs.baseCost);
}

int UpgradableItem::LevelsBoughtWith(double money) {
  const CostTerms costs = Costs();
  return UpgradesUtils::LevelsBoughtWith(money, costs.upgradeCoefficient, upgradeLevel, costs.baseCost);
}

// The count is 0 when the money covers no level, so UpgradeItem must accept 0.
void UpgradableItem::UpgradeTillMax(double money) { UpgradeItem(LevelsBoughtWith(money)); }

bool UpgradableItem::AddLevels(int levels) {
  // Summed in 64 bits, as an int sum could overflow before the cap applies.
  upgradeLevel = static_cast<int>(std::min<std::int64_t>(std::int64_t{upgradeLevel} + levels, INT_MAX));
  const int reached = UpgradesUtils::LevelUpMilestone(milestones, upgradeLevel, milestoneLevel);
  // With thresholds 10, 25 and 50, going from level 8 to 12 moves the milestone level from 0 to 1.
  if (reached <= milestoneLevel) return false;
  milestoneLevel = reached;
  return true;
}

}  // namespace GameEconomy
