/*
 * Checks the upgrade cost formulas, the number of levels an amount of money buys, and the
 * milestone step. The cases lean on the edges: the single-precision power, its overflow to
 * infinity, and amounts exactly equal to a price. Several expected values come from the cost
 * functions themselves, because a price typed in double precision would miss the float rounding.
 */
#include "economy/upgrades_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "economy/upgrade_multiplier_state.h"
#include "foundation/events/upgrade_multiplier_change_event.h"  // declares the same enum opaquely

namespace Plumvale2::Utils {
namespace {

// An opaque enum declaration must agree with the definition on the underlying type, so including
// both headers turns a mismatch into a compile error. The asserts pin the numeric values as well.
static_assert(static_cast<int>(GameEconomy::UpgradeMultiplierState::Max) == -1);
static_assert(static_cast<int>(GameEconomy::UpgradeMultiplierState::TwentyFive) == 25);

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(UpgradesUtilsTest, CostOfLevels) {
  EXPECT_DOUBLE_EQ(UpgradesUtils::GetUpgradeCost(1.07, 0, 100), 100);
  // 100 * (1.07^5 - 1) / 0.07 = 575.0739, the sum of levels 0 to 4.
  EXPECT_NEAR(UpgradesUtils::GetUpgradeCostMultiple(1.07, 0, 100, 5), 575.0739, 1e-4);
  // The power is single precision: level 1 costs 100 * 1.07f, not 107.
  EXPECT_DOUBLE_EQ(UpgradesUtils::GetUpgradeCost(1.07, 1, 100), 100 * static_cast<double>(1.07f));
  for (int n : {1, 0, -3})
    EXPECT_DOUBLE_EQ(UpgradesUtils::GetUpgradeCostMultiple(1.07, 7, 100, n), UpgradesUtils::GetUpgradeCost(1.07, 7, 100))
        << n;

  // The single-precision power ends at level 634 for a coefficient of 1.15.
  EXPECT_TRUE(std::isfinite(UpgradesUtils::GetUpgradeCost(1.15, 634, 1)));
  // Being this close to the float limit of about 3.4e38 shows that 634 is the last finite level:
  // one more factor of 1.15 passes it.
  EXPECT_GT(UpgradesUtils::GetUpgradeCost(1.15, 634, 1), 1e38);
  for (int level : {635, 636, 1000, INT_MAX}) EXPECT_EQ(UpgradesUtils::GetUpgradeCost(1.15, level, 1), kInf) << level;
  // An infinite first level must stay infinite through the series formula and not turn into NaN or
  // a negative number.
  EXPECT_EQ(UpgradesUtils::GetUpgradeCostMultiple(1.15, 635, 1, 5), kInf);
}

TEST(UpgradesUtilsTest, LevelsTheMoneyBuys) {
  struct Case {
    const char* what;
    double money, coefficient;
    int level;
    double baseCost;
    int levels;
  };
  const double exactlyLevelOne = UpgradesUtils::GetUpgradeCost(1.07, 1, 100);
  const double fiveAtLevelTen = UpgradesUtils::GetUpgradeCostMultiple(1.12, 10, 20, 5);
  // Finite prices from level 0 run over levels 0 to 634, hence 635 levels for huge money. With
  // coefficient 0.5 at level 1 the prices 50 + 25 + ... approach 100 without passing it, so 100
  // buys an unbounded count, cut to INT_MAX - 1.
  const std::vector<Case> cases = {
      {"enough for 5", 576, 1.07, 0, 100, 5},
      {"just short of 5", 575, 1.07, 0, 100, 4},
      {"short of one", 99, 1.07, 0, 100, 0},
      {"exactly one level, lost to rounding", exactlyLevelOne, 1.07, 1, 100, 0},
      {"a little over five", fiveAtLevelTen * 1.0001, 1.12, 10, 20, 5},
      // Clamped where the chain would go below 0 or through an undefined conversion.
      {"no money", 0, 1.07, 0, 100, 0},
      {"no money, later level", 0, 1.15, 300, 7, 0},
      {"negative money", -500, 1.07, 3, 100, 0},
      {"NaN money", std::nan(""), 1.07, 3, 100, 0},
      {"coefficient 1", 1e6, 1.0, 0, 100, 0},
      {"next level costs infinity", 1e300, 1.15, 635, 1, 0},
      {"infinite money, next level costs infinity", kInf, 1.15, 700, 1, 0},
      // Money beyond the float range buys every level whose cost is finite.
      {"huge money from 0", 1e300, 1.15, 0, 100, 635},
      {"infinite money from 0", kInf, 1.15, 0, 100, 635},
      {"huge money, last finite level", 1e300, 1.15, 634, 1, 1},
      {"infinite count from a coefficient below 1", 100, 0.5, 1, 100, INT_MAX - 1},
  };
  for (const auto& c : cases) {
    const int levels = UpgradesUtils::CalculateMaxUpgrades(c.money, c.coefficient, c.level, c.baseCost);
    EXPECT_EQ(levels, c.levels) << c.what;
    EXPECT_GE(levels, 0) << c.what;
    // The level after the purchase, level + levels, must still fit in an int.
    EXPECT_LE(levels, INT_MAX - c.level) << c.what;
  }
}

TEST(UpgradesUtilsTest, MaxUpgradeCostIsPayable) {
  // Buying nothing or one level still answers the cost of one level.
  EXPECT_DOUBLE_EQ(UpgradesUtils::GetMaxUpgradeCost(99, 1.07, 0, 100), 100);
  const double exactlyLevelOne = UpgradesUtils::GetUpgradeCost(1.07, 1, 100);
  // The count here is 0 by rounding, yet the price of one level equals the money.
  EXPECT_DOUBLE_EQ(UpgradesUtils::GetMaxUpgradeCost(exactlyLevelOne, 1.07, 1, 100), exactlyLevelOne);
  EXPECT_NEAR(UpgradesUtils::GetMaxUpgradeCost(576, 1.07, 0, 100), 575.0739, 1e-4);

  // With money past the float range the answer is finite and covered, so the purchase can go on.
  for (double money : {1e39, 1e100, 1e300, kInf}) {
    // All 635 levels cost about 2.3e41, beyond float but well within double.
    const double cost = UpgradesUtils::GetMaxUpgradeCost(money, 1.15, 0, 100);
    EXPECT_TRUE(std::isfinite(cost)) << money;
    EXPECT_LE(cost, money) << money;
  }
}

// A "Max" purchase grants what it charges: at least one level whenever one is paid for.
TEST(UpgradesUtilsTest, MaxPurchaseGrantsWhatItCharges) {
  const double exactlyLevelOne = UpgradesUtils::GetUpgradeCost(1.07, 1, 100);
  struct Case {
    double money;
    int level;
    int levels;
  };
  // The first row is the price that CalculateMaxUpgrades rounds down to 0 levels; here it must
  // grant 1.
  for (const Case& c : std::vector<Case>{{exactlyLevelOne, 1, 1}, {99, 0, 0}, {576, 0, 5}, {0, 0, 0}}) {
    EXPECT_EQ(UpgradesUtils::LevelsBoughtWith(c.money, 1.07, c.level, 100), c.levels) << c.money;
    // With no level granted, GetMaxUpgradeCost still answers the price of one, so there is nothing
    // to compare.
    if (c.levels > 0) {
      EXPECT_DOUBLE_EQ(UpgradesUtils::GetMaxUpgradeCost(c.money, 1.07, c.level, 100),
                       UpgradesUtils::GetUpgradeCostMultiple(1.07, c.level, 100, c.levels))
          << c.money;
    }
  }
}

TEST(UpgradesUtilsTest, MilestoneStep) {
  const std::vector<int> table = {10, 25, 50, 100};
  const std::vector<int> one = {10};
  const std::vector<int> none;
  struct Case {
    const std::vector<int>* milestones;
    int level, milestone, expected;
  };
  // From 0, level 60 passes 10, 25 and 50 and stops at index 3, while level 50 stops on its own
  // threshold at index 2. Level 5 from index 3 stays there: the milestone does not go back.
  const std::vector<Case> cases = {
      {&table, 9, 0, 0},   {&table, 10, 0, 1},  {&table, 60, 0, 3},  {&table, 50, 0, 2},
      {&table, 51, 2, 3},  {&table, 200, 3, 3}, {&table, 5, 3, 3},   {&table, 26, 1, 2},
      {&none, 100, 0, 0},  {&one, 5, 0, 0},     {&one, 500, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UpgradesUtils::LevelUpMilestone(*c.milestones, c.level, c.milestone), c.expected)
        << "level " << c.level << " from " << c.milestone << " over " << c.milestones->size() << " thresholds";
}

}  // namespace
}  // namespace Plumvale2::Utils
