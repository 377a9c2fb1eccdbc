#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch_config.h"
#include "economy/branch_drm.h"
#include "economy/i_branch.h"
#include "economy/i_branch_bonus_provider.h"
#include "economy/i_branch_product_status_view.h"
#include "economy/i_branch_view.h"
#include "economy/i_produceable.h"
#include "economy/upgradable_item.h"
#include "engine/date_time.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/owned_event.h"
#include "engine/subscription.h"
#include "engine/vector.h"
#include "foundation/clock_info.h"

namespace Plumvale2::Timer {
class ITimerSystem;
}
namespace Plumvale2::OffGameTimer {
class IGameStateOnClosing;
}

namespace Plumvale2::Tree {

// One money branch. While active it adds its profit per cycle to the money held on it
// (ProducedProfit) on a repeating timer entry "<name>_Clock"; touches and overseers take money
// out. It owns a fruit producer, counts the cycles it made while the game was closed, is
// upgraded level by level (each milestone doubles the income) and runs faster during power rain.
// Keep it in a std::shared_ptr: the actions it hands to its view hold it weakly.
// Main thread only.
class Branch final : public IBranch,
                     public ::GameEconomy::UpgradableItem,
                     public std::enable_shared_from_this<Branch> {
 public:
  static constexpr const char* kClockSuffix = "_Clock";
  // Power rain never makes a cycle shorter than this; the profit per cycle grows instead.
  static constexpr float kMinimumTimeRate = 0.125f;
  static constexpr const char* kMilestoneSound = "sfx_upgrade_milestone";

  // Plays a sound by its name, once, not additively.
  using SoundPlayer = std::function<void(const std::string& audioName)>;

  // Copies the row (a stored cycle that is not a number or shorter than the floor gives the
  // config's), counts the offline cycles and adds their profit, then lets the producer count
  // its offline fruit. Needs the initialised ITimerSystem in the service locator
  // (std::logic_error without); offline cycles need IGameStateOnClosing there too.
  Branch(std::shared_ptr<const Plumvale2::Tree::BranchConfig> branchConfig, const ::GameEconomy::BranchDRM& row,
         std::vector<int> milestones, std::shared_ptr<IProduceable> fruitsProducer,
         std::vector<std::shared_ptr<IBranchBonusProvider>> multiplierProviders);
  ~Branch() override;
  Branch(const Branch&) = delete;
  Branch& operator=(const Branch&) = delete;

  const std::shared_ptr<const Plumvale2::Tree::BranchConfig> BranchConfig;

  // IBranch
  engine::EventView<Branch&>& OnProcessBranchAction() override { return onProcessBranchAction; }
  bool IsActive() const override { return isActive; }
  void SetIsActive(bool active) override { isActive = active; }
  float TimeRate() const override { return timeRate; }
  engine::Handle<IBranchView> VisualBranch() const override { return visualBranch; }
  void SetVisualBranch(engine::Handle<IBranchView> view) override { visualBranch = view; }
  const std::string& ProfitFeedbackPrefab() const override { return BranchConfig->ProfitFeedbackPrefab; }
  // m x (profit without bonus x the rain's profit factor), m the product of the providers.
  double GetBranchProfit() override;
  // Wires the view and the status bar, (re)starts the money cycle and the fruit production, and
  // shows the fruit. Held weakly; either may be null.
  void BindVisualBranch(IBranchView* view, IBranchProductStatusView* statusBar) override;

  // IUpgradable
  std::string Name() const override { return BranchConfig->Name; }
  // Raise the level by n (the caller has paid), activate the branch, check the milestone and
  // raise OnUpgradeBranch. A count below 1 grants nothing and raises nothing.
  void UpgradeItem(int n) override;
  void ListenToUpgrades(double money) override;

  // Raised after every upgrade (the economy saves the row).
  engine::OwnedEvent<Branch, Branch&> OnUpgradeBranch;

  int RankLevelToUnlock() const { return BranchConfig->RankLevelToUnlock; }
  const std::string& StatusBarPrefab() const { return BranchConfig->StatusBarPrefab; }
  double ProducedProfit() const { return producedProfit; }
  const std::string& ClockId() const { return branchClockId; }
  IProduceable& GetFruitsProducer() const { return *fruitsProducer; }

  // Per stage index: the view template and the stage level from which the view shows. One
  // stage index per branch (std::invalid_argument for a second); std::out_of_range for a stage
  // index never added.
  void SetBranchPrefab(std::string prefab, int stageIndex);
  void SetBranchLevel(int level, int stageIndex);
  const std::string& GetBranchPrefab(int stageIndex) const;
  int GetBranchLevel(int stageIndex) const;

  // BaseProfit x UpgradeLevel x 2^MilestoneLevel.
  double GetBranchProfitWithoutBonus() const;
  // Takes at most `capacity` (nothing for a capacity that is not above 0); gives the amount taken.
  double CollectProfitByCapacity(double capacity);
  // The view's touch: raises OnProcessBranchAction, drops a fruit, refreshes the status bar.
  void ProcessBranchAction();
  // A fruit drops (the overseers' fruit tick).
  void DropProduct();
  // Cycles counted at construction for the time the game was closed, and their profit now.
  int OfflineProducedAmount() const { return offlineProducedAmount; }
  double GetOfflineProfit();
  // Adds the offline profit once more (the welcome-back reward).
  void DuplicateOfflineProfit();

  // Power rain: the cycle becomes the config's divided by `multiplier`, never below
  // kMinimumTimeRate (the profit per cycle makes up for the floor), keeping the fraction of the
  // cycle already run. Repeated with the same multiplier it changes nothing more.
  void SpeedupTimerWithBonus(int multiplier);
  void TurnTimerSpeedBackToNormal();

  // World position of the view's upgrade-button anchor; zero without a view.
  engine::Vector3 GetUpgradeButtonPosition() const;

  // The wall-clock clock to store when the game is left: from the last completed cycle to one
  // current cycle later. BranchClockWriter stores it for every branch in one save.
  KorvixGames::Clock::ClockInfo GetClockToStore() const;
  // Seconds until the next cycle when the timer entry starts now.
  float GetRemainingTimeInSeconds() const;

  // Plays the milestone sound; empty plays nothing.
  void SetSoundPlayer(SoundPlayer player) { soundPlayer = std::move(player); }

 private:
  CostTerms Costs() const override { return {BranchConfig->UpgradeCoefficient, BranchConfig->BaseCost}; }
  void CalculateOfflineProduction();
  void Produce();
  void StopTimer();
  void StartTimer();
  void UpdateStatusBar();
  void UpdateOnProduceFruit(const std::shared_ptr<IBranchProduct>& fruit);
  void RemoveStatusBarSubscriptions();

  bool isActive = false;
  float timeRate = 0;
  engine::Event<Branch&> onProcessBranchAction;
  double producedProfit = 0;
  // Fraction of the current cycle already run, kept while the timer entry is stopped; -1 until
  // one has been kept.
  double cycleCompletionCache = -1;
  engine::Handle<IBranchView> visualBranch;
  engine::Handle<IBranchProductStatusView> branchProductStatusUi;
  std::shared_ptr<Timer::ITimerSystem> timerSystem;
  std::string branchClockId;
  std::map<int, std::string> branchesPrefabs;
  std::map<int, int> branchesLevels;
  int offlineProducedAmount = 0;
  std::shared_ptr<IProduceable> fruitsProducer;
  std::vector<std::shared_ptr<IBranchBonusProvider>> multiplierProviders;
  // The rain's profit factor for the cycle floor.
  float bonusSc = 1;
  SoundPlayer soundPlayer;
  engine::DateTime lastProduce;

  engine::Subscription produceFruit;
  engine::Subscription statusBarUpgrade;
  engine::Subscription statusBarMilestone;
};

}  // namespace Plumvale2::Tree
