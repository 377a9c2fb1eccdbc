/*
 * Gathers one batch of purchases and touched tiers in memory until the next Reset. The three
 * public upgrade calls all end in RegisterUpgrade, which files a purchase by type, then by item,
 * and merges repeats that share a credit and a tier. Purchases and collects both compare the flag
 * list with the active-tier count, so a tier unlocked in mid-batch gets its flag without a Reset.
 */
#include "economy/economy_statistics.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "engine/log.h"

namespace GameEconomy::Analytics {

namespace {

template <typename Map, typename Key>
auto& FindOrAdd(Map& map, const Key& key) {
  // The reference returned points into the vector, so adding another entry to the same map can
  // invalidate it.
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == key; });
  if (it != map.end()) return it->second;
  return map.emplace_back(key, typename Map::value_type::second_type{}).second;
}

}  // namespace

EconomyStatistics::EconomyStatistics(std::function<int()> activeTierCount) : activeTierCount(std::move(activeTierCount)) {
  if (!this->activeTierCount) throw std::invalid_argument("EconomyStatistics: activeTierCount can not be null");
}

void EconomyStatistics::Reset(int numberOfTiers) {
  // A negative count is taken as 0, since the cast would turn it into a huge size.
  tiersWithCollect.assign(static_cast<std::size_t>(std::max(numberOfTiers, 0)), 0);
  upgradesBought.clear();
}

void EconomyStatistics::FixTiersWithCollectCount() {
  const int count = activeTierCount();
  if (count > 0 && tiersWithCollect.size() < static_cast<std::size_t>(count))
    tiersWithCollect.resize(static_cast<std::size_t>(count), 0);
}

void EconomyStatistics::RegisterCollectOnTier(int tier) {
  // Widening comes first so that a newly unlocked tier passes the range check: with two flags and
  // three active tiers, tier 2 is accepted.
  FixTiersWithCollectCount();
  // A touch must never fail on a bad tier: the branch still drops its fruit after this.
  if (tier < 0 || static_cast<std::size_t>(tier) >= tiersWithCollect.size()) {
    engine::Log::Error("EconomyStatistics: tier " + std::to_string(tier) + " is not an active tier.");
    return;
  }
  tiersWithCollect[static_cast<std::size_t>(tier)] = 1;
}

void EconomyStatistics::RegisterBranchUpgrade(const std::string& id, const std::string& credit, int before, int after,
                                              int tier) {
  RegisterUpgrade(UpgradeType::Branch, id, credit, before, after, tier);
}

void EconomyStatistics::RegisterTierUpgradeAnalytics(const std::string& tierId, const std::string& credit,
                                                     int currentTier) {
  RegisterUpgrade(UpgradeType::Tier, tierId, credit, currentTier - 1, currentTier, currentTier);
}

void EconomyStatistics::RegisterMoneyCollectorUpgradeAnalytics(const std::string& id, const std::string& credit,
                                                               int before, int after, int tier) {
  RegisterUpgrade(UpgradeType::Collect, id, credit, before, after, tier);
}

void EconomyStatistics::RegisterUpgrade(UpgradeType type, const std::string& id, const std::string& credit, int before,
                                        int after, int tier) {
  // The inner call adds only to the list inside the type's entry, so the outer reference stays
  // valid.
  auto& records = FindOrAdd(FindOrAdd(upgradesBought, type), id);
  auto same = std::find_if(records.begin(), records.end(), [&](const UpgradeBought& record) {
    return record.CreditType == credit && record.CurrentTreeTier == tier;
  });
  if (same != records.end()) {
    // PreviousUpgradeLevel is left alone, so 1 to 5 followed by 5 to 6 reads as 1 to 6.
    same->UpgradeLevel = after;
  } else {
    UpgradeBought record;
    record.UpgradeId = id;
    record.CreditType = credit;
    record.PreviousUpgradeLevel = before;
    record.UpgradeLevel = after;
    record.CurrentTreeTier = tier;
    records.push_back(std::move(record));
  }
  FixTiersWithCollectCount();
}

}  // namespace GameEconomy::Analytics
