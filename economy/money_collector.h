#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/money_collector_config.h"
#include "economy/money_collector_drm.h"
#include "economy/upgradable_item.h"
#include "economy/upgrade_multiplier_state.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace KorvixGames {
class ICredits;
}
namespace KorvixGames::Database {
class IDatabase;
}
namespace KXUnity::Events {
class IEventManager;
}
namespace KxAudioService {
class IAudioService;
}
namespace GameEconomy::Analytics {
class EconomyAnalytics;
class EconomyStatistics;
}  // namespace GameEconomy::Analytics

namespace GameEconomy {

// The touch collector, the player's hand: how much one touch takes from a branch. Bought level by
// level like a branch (the caller pays first, through the economy's ProcessCollectorUpgrade);
// every milestone multiplies the capacity by ten. Its row is written after every upgrade.
// Main thread only.
class MoneyCollector final : public UpgradableItem {
 public:
  static constexpr const char* SCCredit = "SC";
  static constexpr const char* SFX_UPGRADE_MILESTONE = "sfx_upgrade_milestone";

  // Level and milestone from the row (negative values read as 0). Uses, when present in the
  // service locator: ICredits (the balance a Max increment is priced against), IEventManager (the
  // quest action), IAudioService (the milestone sound) and IDatabase (the row).
  MoneyCollector(const MoneyCollectorDRM& row, Plumvale2::Tree::MoneyCollectorConfig moneyCollectorConfig,
                 std::vector<int> milestones, std::shared_ptr<Analytics::EconomyAnalytics> analytics,
                 std::shared_ptr<Analytics::EconomyStatistics> statistics);
  MoneyCollector(const MoneyCollector&) = delete;
  MoneyCollector& operator=(const MoneyCollector&) = delete;

  // The MoneyCollectorConfig asset's name, the row key.
  const std::string& Id() const { return id; }

  // IUpgradable. Name is never set (nothing reads it).
  std::string Name() const override { return name; }
  // n levels the caller has paid for; a count below 1 grants nothing and records nothing.
  void UpgradeItem(int n) override;
  // Does nothing (so OnSetEnableNextUpgrade is never raised): the panel asks the touch
  // collector's price itself.
  void ListenToUpgrades(double money) override;

  // BaseCollectValue x (level + 1) x 10^MilestoneLevel, with the current milestone level whatever
  // the level asked.
  double GetCapacityByLevel(int level) const;
  double GetHandCapacityWithoutBonus() const;
  // What one touch takes: the capacity times the power-rain bonus.
  double GetHandCapacity() const;
  // The capacity gained by buying the quantity `state` (Max: what the balance of "SC" buys),
  // shown before buying.
  double GetCapacityIncrement(UpgradeMultiplierState state);

  // The tree tier reported with the upgrade statistics.
  void SetTreeTier(int tier) { currentTreeTier = tier; }
  int CurrentTreeTier() const { return currentTreeTier; }

  // The power-rain touch bonus: 1 outside a rain; the economy sets the rain's multiplier.
  int Bonus() const { return bonus; }
  void SetBonus(int value) { bonus = value; }

 private:
  CostTerms Costs() const override {
    return {moneyCollectorConfig.UpgradeCoefficient, moneyCollectorConfig.BaseCost};
  }
  void ProcessUpgrade(int levels);
  void SendQuestAction() const;
  void PersistRow() const;

  std::string name;
  std::string id;
  Plumvale2::Tree::MoneyCollectorConfig moneyCollectorConfig;
  std::shared_ptr<KorvixGames::ICredits> credits;
  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  std::shared_ptr<Analytics::EconomyAnalytics> analytics;
  std::shared_ptr<Analytics::EconomyStatistics> statistics;
  int currentTreeTier = 0;
  int bonus = 1;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
};

}  // namespace GameEconomy
