#pragma once

#include <memory>
#include <string>

#include "economy/branch_product_config.h"
#include "economy/i_branch_product.h"
#include "engine/owned_event.h"

namespace Plumvale2::Timer {
class ITimerSystem;
}

namespace Plumvale2::Tree {

// One fruit. Dropping it credits it at once (through Collected) and starts its own auto-collect
// timer entry; the entry keeps the fruit alive until it has run, so keep fruits in a
// std::shared_ptr. Main thread only.
class BranchProduct final : public IBranchProduct, public std::enable_shared_from_this<BranchProduct> {
 public:
  // `timerSystem` null: the initialised one of the service locator (std::logic_error without).
  explicit BranchProduct(std::shared_ptr<const BranchProductConfig> productConfig,
                         std::shared_ptr<Timer::ITimerSystem> timerSystem = nullptr);

  const std::string& Prefab() const override { return productConfig->ProductPrefab; }
  engine::Handle<IBranchProductView> VisualProduct() const override { return visualProduct; }
  void SetVisualProduct(engine::Handle<IBranchProductView> view) override { visualProduct = view; }
  int Amount() const override { return amount; }
  const std::string& ProductId() const override { return productConfig->ProductId; }

  // The view falls, the auto-collect entry starts (AutoCollectTime), Collected is raised and then
  // cleared, so a fruit is credited once.
  int Drop() override;
  // Ends the auto-collect entry; the view shows the gain and plays its collect, and is forgotten.
  void Collect() override;

  // The fruit's own timer entry: its ProductId and a number no other fruit of this run has.
  const std::string& TimerId() const { return timerId; }

  engine::OwnedEvent<BranchProduct, BranchProduct&> Collected;

 private:
  engine::Handle<IBranchProductView> visualProduct;
  std::shared_ptr<const BranchProductConfig> productConfig;
  int amount = 1;
  // Weak: a pending auto-collect entry holds the fruit, and the fruit must not hold the timers.
  std::weak_ptr<Timer::ITimerSystem> timerSystem;
  std::string timerId;
};

}  // namespace Plumvale2::Tree
