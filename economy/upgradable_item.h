#pragma once

#include <utility>
#include <vector>

#include "economy/i_upgradable.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace GameEconomy {

// What every item bought level by level keeps, and how a purchase moves it: the level, the
// milestone level and its thresholds, the panel button showing the item, the two events and the
// prices. Levels change only through AddLevels.
class UpgradableItem : public IUpgradable {
 public:
  // The formulas of Plumvale2::Utils::UpgradesUtils over the item's Costs() and its level.
  double GetUpgradeCost() override;
  double GetUpgradeCostForN(int n) override;
  double GetMaxUpgradeCost(double money) override;
  int CalculateMaxUpgrades(double money) override;
  // The levels that GetMaxUpgradeCost(money) is the price of: CalculateMaxUpgrades(money), but 1
  // when that comes out 0 for money that covers one level (at an exact price the single-precision
  // count can fall one short while the price charged is still one level); 0 when the money does
  // not cover one level.
  int LevelsBoughtWith(double money);
  // UpgradeItem with the levels GetMaxUpgradeCost(money) charged for.
  void UpgradeTillMax(double money) override;

  engine::EventView<>& OnMilestoneGained() override { return onMilestoneGained; }
  int MilestoneLevel() const override { return milestoneLevel; }
  int UpgradeLevel() const override { return upgradeLevel; }
  engine::Handle<Plumvale2::GameEconomy::UI::UpgradeButtonUI> UpgradeBranchButton() const override {
    return upgradeBranchButton;
  }
  void SetUpgradeBranchButton(engine::Handle<Plumvale2::GameEconomy::UI::UpgradeButtonUI> button) override {
    upgradeBranchButton = button;
  }
  const std::vector<int>& Milestones() const override { return milestones; }
  void SetMilestones(std::vector<int> value) override { milestones = std::move(value); }
  engine::EventView<bool>& OnSetEnableNextUpgrade() override { return onSetEnableNextUpgrade; }

 protected:
  struct CostTerms {
    double upgradeCoefficient = 0;  // above 1
    double baseCost = 0;
  };

  // The levels of a stored row; a negative one reads as 0.
  UpgradableItem(int upgradeLevel, int milestoneLevel, std::vector<int> milestones);

  // Adds `levels` (the level stops at INT_MAX) and moves the milestone level to the last
  // threshold reached; true when it moved. The caller reacts, then raises OnMilestoneGained.
  bool AddLevels(int levels);
  // The item's UpgradeCoefficient and BaseCost, from its configuration.
  virtual CostTerms Costs() const = 0;

  int milestoneLevel = 0;
  int upgradeLevel = 0;
  std::vector<int> milestones;
  engine::Event<> onMilestoneGained;
  engine::Event<bool> onSetEnableNextUpgrade;

 private:
  engine::Handle<Plumvale2::GameEconomy::UI::UpgradeButtonUI> upgradeBranchButton;
};

}  // namespace GameEconomy
