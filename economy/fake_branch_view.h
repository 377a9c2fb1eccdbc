#pragma once

// Test double (header only, so it stays out of the library).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "economy/branch_product.h"
#include "economy/branch_product_config.h"
#include "economy/i_branch_product.h"
#include "economy/i_branch_product_status_view.h"
#include "economy/i_branch_view.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/vector.h"

namespace plumtest {

// A branch's scene object as far as the economy sees it: it keeps what it is given, and Touch()
// runs the touch action, as input reaching the branch does.
class FakeBranchView final : public engine::Component, public Plumvale2::Tree::IBranchView {
 public:
  void SetOnReceiveTouch(std::function<void()> action) override { onReceiveTouch = std::move(action); }
  void SetOnClearTree(std::function<void()> action) override { onClearTree = std::move(action); }
  void SetBranchProductStatusUI(engine::Handle<Plumvale2::Tree::IBranchProductStatusView> bar) override {
    statusBar = bar;
  }
  void SetProductConfig(std::shared_ptr<const Plumvale2::Tree::BranchProductConfig> config) override {
    productConfig = config;
  }
  engine::Vector3 GetUpgradeButtonPosition() const override { return anchor; }
  void TriggerFXCurrencyFeedback(double amount) override { feedback.push_back(amount); }
  void TriggerFXCurrencyAddedFeedback(double amount) override { addedFeedback.push_back(amount); }
  void InitProductSlots(const std::vector<std::shared_ptr<Plumvale2::Tree::BranchProduct>>& products) override {
    slotsShown = static_cast<int>(products.size());
  }
  void AddNewProduct(const std::shared_ptr<Plumvale2::Tree::IBranchProduct>&) override { ++productsAdded; }

  void Touch() const {
    if (onReceiveTouch) onReceiveTouch();
  }

  std::function<void()> onReceiveTouch, onClearTree;
  engine::Handle<Plumvale2::Tree::IBranchProductStatusView> statusBar;
  std::shared_ptr<const Plumvale2::Tree::BranchProductConfig> productConfig;
  engine::Vector3 anchor{1, 2, 3};
  std::vector<double> feedback, addedFeedback;
  int slotsShown = -1, productsAdded = 0;
};

}  // namespace plumtest
