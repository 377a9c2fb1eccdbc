#include "economy/upgrades_utils.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Plumvale2::Utils {
namespace {

// Conversions to float below rely on IEEE behaviour: a value beyond the float range becomes
// infinity rather than undefined.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

float SinglePower(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Levels from `level` on whose single-precision power is finite (base above 1), at most `limit`.
int FiniteLevelsFrom(float base, int level, int limit) {
  if (!(base > 1.0f)) return limit;
  const double estimate = std::log(static_cast<double>(std::numeric_limits<float>::max())) /
                          std::log(static_cast<double>(base));
  if (estimate >= static_cast<double>(level) + limit) return limit;
  // The last exponent with a finite power, found from the estimate by a few steps.
  int last = static_cast<int>(estimate);
  while (last >= level && std::isinf(SinglePower(base, static_cast<float>(last)))) --last;
  while (last < INT_MAX && !std::isinf(SinglePower(base, static_cast<float>(last) + 1.0f))) ++last;
  if (last < level) return 0;
  const long long count = static_cast<long long>(last) - level + 1;
  return count >= limit ? limit : static_cast<int>(count);
}

}  // namespace

double UpgradesUtils::GetUpgradeCost(double coefficient, int level, double baseCost) {
  return baseCost * static_cast<double>(SinglePower(static_cast<float>(coefficient), static_cast<float>(level)));
}

double UpgradesUtils::GetUpgradeCostMultiple(double coefficient, int level, double baseCost, int n) {
  const double one = GetUpgradeCost(coefficient, level, baseCost);
  if (n < 2) return one;
  return one * (1.0 - std::pow(coefficient, n)) / (1.0 - coefficient);
}

int UpgradesUtils::CalculateMaxUpgrades(double money, double coefficient, int level, double baseCost) {
  // A count is added to the level, so it must leave the level representable.
  const int limit = level < 0 ? INT_MAX : INT_MAX - level;
  // No money (or NaN) buys nothing; the chain below would give 0 or the rounding's -1.
  if (!(money > 0)) return 0;
  const float cs = static_cast<float>(coefficient);
  const float power = SinglePower(cs, static_cast<float>(level));
  if (std::isinf(power)) return 0;  // the next level already costs infinity

  const double share = static_cast<double>(1.0f - cs) / baseCost * money;
  const float x = static_cast<float>(static_cast<double>(power) - share);
  if (std::isinf(x) && x > 0 && cs > 1.0f) {
    // Money beyond the float range: the same inverse of the cost of n levels, in double
    // precision, capped at the levels that can be paid at all; then no more than the money covers.
    int count = FiniteLevelsFrom(cs, level, limit);
    const double exact = std::floor(std::log1p(money * (coefficient - 1.0) / (baseCost * power)) / std::log(coefficient));
    if (exact >= 0 && exact < count) count = static_cast<int>(exact);
    while (count > 0 && !(GetUpgradeCostMultiple(coefficient, level, baseCost, count) <= money)) --count;
    return count;
  }
  const float y = static_cast<float>(std::log(static_cast<double>(x)) / std::log(static_cast<double>(cs)));
  const float count = std::floor(y - static_cast<float>(level));
  // NaN (a coefficient of 1 or less) and the rounding's -1 buy nothing.
  if (!(count >= 0.0f)) return 0;
  if (static_cast<double>(count) >= static_cast<double>(limit)) return limit;
  return static_cast<int>(count);
}

int UpgradesUtils::LevelsBoughtWith(double money, double coefficient, int level, double baseCost) {
  const int count = CalculateMaxUpgrades(money, coefficient, level, baseCost);
  if (count >= 1) return count;
  return money >= GetUpgradeCost(coefficient, level, baseCost) ? 1 : 0;
}

double UpgradesUtils::GetMaxUpgradeCost(double money, double coefficient, int level, double baseCost) {
  return GetUpgradeCostMultiple(coefficient, level, baseCost, CalculateMaxUpgrades(money, coefficient, level, baseCost));
}

int UpgradesUtils::LevelUpMilestone(std::span<const int> milestones, int upgradeLevel, int milestoneLevel) {
  const long long last = static_cast<long long>(milestones.size()) - 1;
  long long k = milestoneLevel < 0 ? 0 : milestoneLevel;  // a damaged negative level starts at the first
  if (k >= last) return static_cast<int>(k);
  if (milestones[static_cast<std::size_t>(k)] > upgradeLevel) return static_cast<int>(k);
  do {
    ++k;
  } while (k < last && milestones[static_cast<std::size_t>(k)] < upgradeLevel);
  return static_cast<int>(k);
}

}  // namespace Plumvale2::Utils
