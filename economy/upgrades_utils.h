#pragma once

#include <span>

namespace Plumvale2::Utils {

// The cost formulas of every upgradable item. coefficient is the item's UpgradeCoefficient (above
// 1), level its current UpgradeLevel, baseCost its BaseCost, money the money offered.
//
// The power coefficient^level is taken in single precision (both converted to float, the power
// rounded to float, then widened): the balancing was made with it. Beyond the float range (about
// 3.4e38) the power is infinite, so that level and every later one cost infinity and can never
// be paid. Everything else is double precision unless noted.
class UpgradesUtils {
 public:
  // baseCost * coefficient^level.
  static double GetUpgradeCost(double coefficient, int level, double baseCost);

  // Cost of the n levels level .. level+n-1: the cost of one level when n < 2 (also for 0 and
  // negative n), else a * (1 - coefficient^n) / (1 - coefficient) with a the cost of one level
  // and coefficient^n in double precision.
  static double GetUpgradeCostMultiple(double coefficient, int level, double baseCost, int n);

  // The levels the money buys: the largest n with cost of n levels <= money, up to the rounding
  // of the single-precision steps (money exactly equal to the cost of n levels may give n - 1).
  // Always in [0, INT_MAX - level]. Money beyond the float range is counted in double precision
  // and capped at the last level whose cost is finite, so the count is one the money can pay.
  static int CalculateMaxUpgrades(double money, double coefficient, int level, double baseCost);
  // The levels a "Max" purchase grants: CalculateMaxUpgrades, but at least one whenever the money
  // covers one level (its single-precision steps can round an exact price down to none).
  static int LevelsBoughtWith(double money, double coefficient, int level, double baseCost);

  // GetUpgradeCostMultiple of CalculateMaxUpgrades: the cost of one level when the money buys 0
  // or 1.
  static double GetMaxUpgradeCost(double money, double coefficient, int level, double baseCost);

  // The milestone level after an upgrade to upgradeLevel, starting from milestoneLevel. A
  // threshold counts as reached when the level equals it; the search goes on only past
  // thresholds strictly below the level, so landing exactly on a later threshold stops there and
  // it counts at the next upgrade. The last entry is never passed (the result stays below the
  // table's length), and an empty table leaves the level unchanged.
  static int LevelUpMilestone(std::span<const int> milestones, int upgradeLevel, int milestoneLevel);
};

}  // namespace Plumvale2::Utils
