#pragma once

// Test double (header only, so it stays out of the library).

#include <string>
#include <vector>

#include "economy/i_branch_product_status_view.h"
#include "engine/component.h"

namespace plumtest {

// A branch's status bar: keeps what it was last told to show.
class FakeBranchProductStatusView final : public engine::Component, public Plumvale2::Tree::IBranchProductStatusView {
 public:
  void Init(float cycleTime, double stock, float fruitCycleTime, const std::string& icon, const std::string&,
            const std::string& moneyClockId, const std::string& fruitClockId) override {
    initText = std::to_string(cycleTime) + " " + std::to_string(stock) + " " + std::to_string(fruitCycleTime) + " " +
               icon + " " + moneyClockId + " " + fruitClockId;
    timeRate = cycleTime;
    shownStock = stock;
  }
  void ActivateNextUpgrade(bool enabled) override { upgradeEnabled.push_back(enabled); }
  void UpdateTotalProfitStatus(double stock) override { shownStock = stock; }
  void UpdateVisualStatus(int fruitCount, int capacityShown) override {
    fruits = fruitCount;
    capacity = capacityShown;
  }
  void SetTimeRate(float value) override { timeRate = value; }

  std::string initText;
  std::vector<bool> upgradeEnabled;
  double shownStock = -1;
  int fruits = -1, capacity = -1;
  float timeRate = -1;
};

}  // namespace plumtest
