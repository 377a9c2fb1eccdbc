#pragma once

// Test double (header only, so it stays out of the library).

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "economy/i_game_economy_controller.h"
#include "economy/tier_drm.h"
#include "economy/tree_tier.h"
#include "engine/event.h"
#include "engine/task.h"

namespace plumtest {

// An economy whose tree position the test sets: the current tier and its stage, whether a
// branch is active; it raises the tree's events when told. Everything else answers empty.
class FakeGameEconomyController final : public GameEconomy::IGameEconomyController {
 public:
  // Tier `tier` is current, at stage `stage` of it.
  void SetPosition(int tier, int stage) {
    currentTier = tier;
    currentStage = stage;
  }
  void SetHasActiveBranch(bool active) { hasActiveBranch = active; }
  // What GetActiveTiers answers (none unless a test sets some).
  TierList activeTiers;
  // What the economy does when a grow completes a stage or a tier.
  void RaiseUpgradeStage(int stage) {
    currentStage = stage;
    upgradeStage.Invoke(stage);
  }
  void RaiseUpgradeTier() {
    ++currentTier;
    currentStage = 0;
    upgradeTier.Invoke();
  }

  engine::Task<void> Init() override { co_return; }
  void Reset() override {}
  double GetLastActiveBranchProfit() override { return 0; }
  double GetLastActiveBranchProfitPerTier(int) override { return 0; }
  TierList GetActiveTiers() const override { return activeTiers; }
  std::shared_ptr<Plumvale2::Tree::TreeTier> GetCurrentTier() const override {
    return std::make_shared<Plumvale2::Tree::TreeTier>(
        Plumvale2::Tree::TierConfig{}, GameEconomy::TierDRM{"Tier" + std::to_string(currentTier), currentStage},
        std::vector<Plumvale2::Tree::TierStage>{}, currentTier == 0);
  }
  int GetCurrentTierIndex() const override { return currentTier; }
  void UpgradeTree() override {}
  int GetRankToUnlockNextBranch() const override { return 0; }
  bool GetTreeUpgradeUnlockState() const override { return false; }
  double GetTreeUpgradeCost() const override { return 0; }
  BranchList GetActiveBranches() const override { return {}; }
  BranchList GetTierActiveBranches(int) const override { return {}; }
  bool HasActiveBranch() const override { return hasActiveBranch; }
  std::shared_ptr<Plumvale2::Tree::MotherTree> MotherTree() const override { return nullptr; }
  void SetMotherTree(std::shared_ptr<Plumvale2::Tree::MotherTree>) override {}
  engine::EventView<>& OnUpgradeTree() override { return upgradeTree; }
  std::function<void()>& OnUpgradeTreeFinished() override { return upgradeTreeFinished; }
  engine::EventView<double>& OnChangeCashValue() override { return changeCashValue; }
  std::shared_ptr<Plumvale2::Tree::Branch> GetNextBranch() const override { return nullptr; }
  engine::EventView<>& OnUpgradeTier() override { return upgradeTier; }
  engine::EventView<int>& OnUpgradeStage() override { return upgradeStage; }
  std::shared_ptr<::GameEconomy::IUpgradable> TouchCollectController() const override { return nullptr; }
  std::shared_ptr<::GameEconomy::Analytics::EconomyAnalytics> Analytics() const override { return nullptr; }
  std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> Statistics() const override { return nullptr; }
  Plumvale2::PowerRain::PowerRainController* PowerRainController() const override { return nullptr; }
  double GetTotalOfflineProfit() override { return 0; }
  int GetTotalTimePassedOffline() const override { return 0; }
  void ProcessOfflineReward() override {}
  void DoubleManagerOfflineGains() override {}
  void ProcessCollectorUpgrade(double) override {}
  void ProcessMoneyCollected(double) override {}
  // The bird's reward: birdIncomePerSecond times both multipliers; grants add to the totals.
  double GetBirdSoftCurrencyReward(int cm, int am) override { return birdIncomePerSecond * cm * am; }
  void ProcessBirdSoftCurrencyReward(int cm, int am) override {
    ++birdGrants;
    birdSoftGranted += GetBirdSoftCurrencyReward(cm, am);
  }
  void ProcessBirdHardCurrencyReward(double amount) override {
    ++birdGrants;
    birdHardGranted += amount;
  }
  double birdIncomePerSecond = 0;
  int birdGrants = 0;
  double birdSoftGranted = 0;
  double birdHardGranted = 0;
  int GetBranchTierId(const std::string&) const override { return 0; }
  void CollectFruit(const std::string&, int) override {}
  void SendUpgradesAnalytics() override {}
  const Plumvale2::OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override { return nullptr; }

 private:
  int currentTier = 0;
  int currentStage = 0;
  bool hasActiveBranch = false;
  engine::Event<> upgradeTree;
  engine::Event<> upgradeTier;
  engine::Event<int> upgradeStage;
  engine::Event<double> changeCashValue;
  std::function<void()> upgradeTreeFinished;
};

}  // namespace plumtest
