#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/vector.h"

namespace Plumvale2::Tree {

class BranchProduct;
class IBranchProduct;
class IBranchProductStatusView;
struct BranchProductConfig;

// What a branch or a tree top asks of the scene component that shows it. The branch holds the
// view weakly (engine::Handle, so only a component can be bound), and the actions it hands over
// hold the branch weakly, so either side may go first.
class IBranchView {
 public:
  virtual ~IBranchView() = default;

  // Run by the view when its branch is touched.
  virtual void SetOnReceiveTouch(std::function<void()> action) = 0;
  // Run by the tree view before it destroys this view.
  virtual void SetOnClearTree(std::function<void()> action) = 0;
  virtual void SetBranchProductStatusUI(engine::Handle<IBranchProductStatusView> statusBar) = 0;
  virtual void SetProductConfig(std::shared_ptr<const BranchProductConfig> productConfig) = 0;

  // World position of the upgrade-button anchor.
  virtual engine::Vector3 GetUpgradeButtonPosition() const = 0;
  // Money taken from the branch, shown where it was last touched.
  virtual void TriggerFXCurrencyFeedback(double amount) = 0;
  // Money added to the branch (offline doubling), shown at the upgrade button.
  virtual void TriggerFXCurrencyAddedFeedback(double amount) = 0;
  // The producer's fruit, in order, placed in the fruit slots.
  virtual void InitProductSlots(const std::vector<std::shared_ptr<BranchProduct>>& products) = 0;
  // One new fruit, placed in the first free slot.
  virtual void AddNewProduct(const std::shared_ptr<IBranchProduct>& product) = 0;
};

}  // namespace Plumvale2::Tree
