#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "economy/i_automatic_collector.h"
#include "engine/event.h"
#include "engine/subscription.h"

namespace Plumvale2::Timer {
class ITimerSystem;
class TimerEntry;
}  // namespace Plumvale2::Timer
namespace Plumvale2::OverseerService {
class IOverseerService;
class OverseerInfo;
}  // namespace Plumvale2::OverseerService
namespace Plumvale2::OffGameTimer {
class IGameStateOnClosing;
}

namespace GameEconomy {

class IGameEconomyController;

// Works for the overseers. Every unlocked tier has a one-second money tick: when the tier's
// overseer collects money, it takes MoneyCollectProportion of each active branch's income per
// second, never more than the branch holds. A tier with an overseer has a fruit tick at the
// overseer's FruitCollectDelay: when the overseer collects fruit, every active branch of the tier
// drops one. The fruit pace is kept per tier: equipping, replacing or levelling up an overseer, or
// equipping one after an unequip, carries the fraction of the wait still to go into the new delay.
// At start-up it also collects for the time the game was closed. Main thread only; the economy is
// looked up at every use, because it is created after this collector.
class AutomaticCollector final : public IAutomaticCollector {
 public:
  static constexpr const char* kMoneyTimerIdFormat = "automatic_collector_tier_{0}";
  static constexpr const char* kFruitTimerIdFormat = "fruits_automatic_collector_tier_{0}";

  using EconomyLookup = std::function<std::shared_ptr<IGameEconomyController>()>;

  // From the service locator: ITimerSystem (std::logic_error without), IOverseerService and
  // IGameStateOnClosing (used when present); the economy under IGameEconomyController at each use.
  AutomaticCollector();
  // Subscribes to the overseers' equip, unequip and level-up events; an empty lookup means no
  // economy (nothing is collected). std::invalid_argument without a timer system.
  AutomaticCollector(std::shared_ptr<Plumvale2::Timer::ITimerSystem> timerSystem,
                     std::shared_ptr<Plumvale2::OverseerService::IOverseerService> overseerService,
                     std::shared_ptr<Plumvale2::OffGameTimer::IGameStateOnClosing> gameStateOnClosing,
                     EconomyLookup economy);
  // Removes its subscriptions and its timer entries, whose actions point here.
  ~AutomaticCollector() override;
  AutomaticCollector(const AutomaticCollector&) = delete;
  AutomaticCollector& operator=(const AutomaticCollector&) = delete;

  // IAutomaticCollector. The offline totals count only the collection for the time the game was
  // closed, never the ticks of the running game.
  const std::map<std::string, int>& OfflineCollectedFruits() const override { return offlineCollectedFruits; }
  double OfflineCollectedMoney() const override { return offlineCollectedMoney; }
  void SetOfflineCollectedMoney(double value) override { offlineCollectedMoney = value; }
  // An index outside the unlocked tiers is logged and starts nothing.
  void StartTierAutomaticCollector(int tierIndex) override;
  void StartTierFruitAutomaticCollector(int tierIndex) override;
  // Needs a session-end record; a time offline that is not positive (device clock set back)
  // collects nothing.
  void CollectOfflineMoney() override;
  // The overseer's collections n = floor(seconds offline / FruitCollectDelay), at most the fruit
  // there was to take: `produced` less the cycles of the producer's clock that had completed
  // before the quit (a clock comes back with the start it had when it was last written, which
  // can lie before the last session; its cycles up to the quit were played, not grown offline).
  // Credits them and returns `produced` less what it credited.
  int CollectOfflineFruits(int produced, const std::string& fruitId, const std::string& branchName) override;

  // Overseer events (public so the tests and a caller without the service can deliver them).
  void OverseerChangedListener(const std::string& overseerId, int tierIndex);
  void OverseerRemovedListener(const std::string& overseerId, int tierIndex);
  void OverseerLeveledUpListener(const std::string& overseerId);

  // Raised with the tier index after each money collection on a tier. Nothing subscribes.
  engine::Event<float> TierMoneyCollected;

  static std::string MoneyTimerId(int tierIndex);
  static std::string FruitTimerId(int tierIndex);

 private:
  std::shared_ptr<IGameEconomyController> Economy() const;
  std::shared_ptr<Plumvale2::OverseerService::OverseerInfo> EquippedAt(int tierIndex) const;
  // Tiers 0 .. CurrentTier of the economy; false without an economy.
  bool IsUnlockedTier(const IGameEconomyController& economy, int tierIndex) const;
  bool CheckUnlockedTier(int tierIndex, const char* operation) const;
  void CollectMoney(int tierIndex, int ticks, bool offline);
  void CollectFruits(int tierIndex);
  // The fruit entry for the overseer now on the tier, its first run carrying the tier's pace.
  void RestartFruitTimer(int tierIndex, const Plumvale2::OverseerService::OverseerInfo& overseer);
  void AddFruitTimer(int tierIndex, float delay, float firstRun);
  // Of the wait of the tier's running fruit entry, else of the one kept at the last unequip, the
  // fraction still to go; 1 when there is neither.
  float RemainingFruitFraction(int tierIndex);
  int CyclesBeforeQuit(const std::string& branchName) const;

  std::map<std::string, int> offlineCollectedFruits;
  double offlineCollectedMoney = 0;
  std::shared_ptr<Plumvale2::Timer::ITimerSystem> timerSystem;
  std::shared_ptr<Plumvale2::OverseerService::IOverseerService> overseerService;
  std::shared_ptr<Plumvale2::OffGameTimer::IGameStateOnClosing> gameStateOnClosing;
  EconomyLookup economyLookup;
  float moneyCollectorTimeRate = 1;
  // The fruit entry removed when the tier's overseer was unequipped; it no longer ticks, so its
  // remaining time is the pace at that moment.
  std::map<int, std::shared_ptr<Plumvale2::Timer::TimerEntry>> lastTimerEntryPerTier;
  // Tiers whose entries this collector added, removed again on destruction.
  std::set<int> moneyTimerTiers;
  std::set<int> fruitTimerTiers;

  engine::Subscription equipped;
  engine::Subscription unequipped;
  engine::Subscription leveledUp;
};

}  // namespace GameEconomy
