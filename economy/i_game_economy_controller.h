#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"

namespace Plumvale2::Tree {
class Branch;
class MotherTree;
class TreeTier;
}  // namespace Plumvale2::Tree
namespace Plumvale2::PowerRain {
class PowerRainController;
}
namespace Plumvale2::OffGameTimer {
class IPowerRainStateSource;
}
namespace GameEconomy {
class IUpgradable;
}
namespace GameEconomy::Analytics {
class EconomyAnalytics;
class EconomyStatistics;
}  // namespace GameEconomy::Analytics

namespace GameEconomy {

// The economy service: the tree and its growth, money taken by touch and by the overseers, the
// offline and little-bird rewards, and the power-rain hooks. Registered in the service locator
// before Init is awaited; between construction and the end of Init only GetBranchTierId and
// CollectFruit may be used (the loading itself uses them). Lists are new at every call, in tree
// order. Main thread only.
//
// Names of types are written in full inside the class: several members are named like types.
class IGameEconomyController {
 public:
  using BranchList = std::vector<std::shared_ptr<Plumvale2::Tree::Branch>>;
  using TierList = std::vector<std::shared_ptr<Plumvale2::Tree::TreeTier>>;

  virtual ~IGameEconomyController() = default;

  // Loads the configuration and the saved rows and builds the tree; fails with the error raised.
  virtual engine::Task<void> Init() = 0;
  // The same as disposing: events cleared, every handler removed.
  virtual void Reset() = 0;

  // Profit per cycle of the last active branch of the active branches; 0 without one.
  virtual double GetLastActiveBranchProfit() = 0;
  // The same over one tier's current stage (std::out_of_range for a tier the tree lacks).
  virtual double GetLastActiveBranchProfitPerTier(int tierIndex) = 0;
  // Tiers 0 .. CurrentTier.
  virtual TierList GetActiveTiers() const = 0;
  virtual std::shared_ptr<Plumvale2::Tree::TreeTier> GetCurrentTier() const = 0;
  virtual int GetCurrentTierIndex() const = 0;
  // One grow, after the caller paid GetTreeUpgradeCost() and bought the next branch's first
  // level: the current stage's level rises, a complete stage moves the tree on.
  virtual void UpgradeTree() = 0;
  // The next branch's RankLevelToUnlock; 0 without a next branch.
  virtual int GetRankToUnlockNextBranch() const = 0;
  // The player's quest rank reaches GetRankToUnlockNextBranch().
  virtual bool GetTreeUpgradeUnlockState() const = 0;
  // The next branch's cost of one level; 0 without a next branch.
  virtual double GetTreeUpgradeCost() const = 0;
  // In every active tier's current stage, each trunk's branches up to its first inactive one.
  virtual BranchList GetActiveBranches() const = 0;
  // The same for one active tier (std::out_of_range for an index outside 0 .. CurrentTier).
  virtual BranchList GetTierActiveBranches(int tierIndex) const = 0;
  virtual bool HasActiveBranch() const = 0;

  // Property MotherTree (read and write). Null before Init.
  virtual std::shared_ptr<Plumvale2::Tree::MotherTree> MotherTree() const = 0;
  virtual void SetMotherTree(std::shared_ptr<Plumvale2::Tree::MotherTree> tree) = 0;

  // A grow that did not complete its stage.
  virtual engine::EventView<>& OnUpgradeTree() = 0;
  // Invoked by the tree view when a stage or tier rebuild has finished; the economy never
  // invokes it.
  virtual std::function<void()>& OnUpgradeTreeFinished() = 0;
  // The new balance of "SC" after each change.
  virtual engine::EventView<double>& OnChangeCashValue() = 0;
  // The first inactive branch of the tree from each tier's current stage on; null when every
  // one is active.
  virtual std::shared_ptr<Plumvale2::Tree::Branch> GetNextBranch() const = 0;
  // A new tier was unlocked.
  virtual engine::EventView<>& OnUpgradeTier() = 0;
  // The current tier moved to the stage index given.
  virtual engine::EventView<int>& OnUpgradeStage() = 0;

  // The touch collector. Null before Init.
  virtual std::shared_ptr<::GameEconomy::IUpgradable> TouchCollectController() const = 0;
  virtual std::shared_ptr<::GameEconomy::Analytics::EconomyAnalytics> Analytics() const = 0;
  virtual std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> Statistics() const = 0;
  // Owned by the economy; null before Init.
  virtual Plumvale2::PowerRain::PowerRainController* PowerRainController() const = 0;

  // Sum over the active branches of their profit now times their offline cycles.
  virtual double GetTotalOfflineProfit() = 0;
  // Whole seconds the game was closed (halves to even), never below 0. Needs a session-end
  // record (std::logic_error without).
  virtual int GetTotalTimePassedOffline() const = 0;
  // Every active branch adds its offline profit once more to the money held on it.
  virtual void ProcessOfflineReward() = 0;
  // The overseers' offline fruit and money credited once more.
  virtual void DoubleManagerOfflineGains() = 0;
  // The touch collector's price taken from "SC" (placement "touch_collector_upgrade").
  virtual void ProcessCollectorUpgrade(double cost) = 0;
  // Money the overseers took, added to "SC".
  virtual void ProcessMoneyCollected(double amount) = 0;
  // Income per second of the active branches without bonuses, times both multipliers.
  virtual double GetBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) = 0;
  virtual void ProcessBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) = 0;
  virtual void ProcessBirdHardCurrencyReward(double amount) = 0;
  // The tier a branch was loaded in (std::out_of_range for a name never loaded).
  virtual int GetBranchTierId(const std::string& branchName) const = 0;
  // Units of a fruit credit added to the wallet.
  virtual void CollectFruit(const std::string& fruitId, int amount) = 0;
  // "collect_level", the pending "upgrade_bought" events, then a new statistics batch.
  virtual void SendUpgradesAnalytics() = 0;

  // What the session-end record reads of the power rain when the game is left; null before
  // Init.
  virtual const Plumvale2::OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const = 0;
};

}  // namespace GameEconomy
