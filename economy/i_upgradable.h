#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/handle.h"

namespace Plumvale2::GameEconomy::UI {
class UpgradeButtonUI;
}

namespace GameEconomy {

// An item bought level by level with money: a branch or the touch collector. The item never takes
// money itself: the caller pays first, then calls UpgradeItem or UpgradeTillMax.
class IUpgradable {
 public:
  virtual ~IUpgradable() = default;

  virtual std::string Name() const = 0;
  // Raised when an upgrade raised the milestone level.
  virtual engine::EventView<>& OnMilestoneGained() = 0;
  // Milestones passed so far; also the index in Milestones() of the next threshold.
  virtual int MilestoneLevel() const = 0;
  virtual int UpgradeLevel() const = 0;
  // The upgrade-panel button now showing the item; set by the panel.
  virtual engine::Handle<Plumvale2::GameEconomy::UI::UpgradeButtonUI> UpgradeBranchButton() const = 0;
  virtual void SetUpgradeBranchButton(engine::Handle<Plumvale2::GameEconomy::UI::UpgradeButtonUI> button) = 0;
  virtual const std::vector<int>& Milestones() const = 0;
  virtual void SetMilestones(std::vector<int> milestones) = 0;

  // Costs and counts over the item's own configuration (Plumvale2::Utils::UpgradesUtils).
  virtual double GetUpgradeCost() = 0;
  virtual double GetUpgradeCostForN(int n) = 0;
  virtual double GetMaxUpgradeCost(double money) = 0;
  virtual int CalculateMaxUpgrades(double money) = 0;

  virtual void UpgradeItem(int n) = 0;
  virtual void UpgradeTillMax(double money) = 0;
  // Told the new balance of money after each change.
  virtual void ListenToUpgrades(double money) = 0;
  // Whether the next single level is affordable.
  virtual engine::EventView<bool>& OnSetEnableNextUpgrade() = 0;
};

}  // namespace GameEconomy
