/*
 * Runs a fruit from its drop to its collect. Drop lets the view fall, books a timer entry under
 * the fruit's own id and credits the fruit at once. Collect, called by that entry or earlier from
 * outside, removes the entry and lets go of the view. If the timer system is gone, Drop still
 * credits but books no auto-collect.
 */
#include "economy/branch_product.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::Tree {

namespace {

std::uint64_t NextFruitNumber() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

BranchProduct::BranchProduct(std::shared_ptr<const BranchProductConfig> productConfig,
                             std::shared_ptr<Timer::ITimerSystem> timers)
    : productConfig(std::move(productConfig)) {
  if (!this->productConfig) throw std::invalid_argument("BranchProduct: the fruit config can not be null");
  if (!timers) timers = ServiceLocator::GameServices::RequireShared<Timer::ITimerSystem>();
  timerSystem = timers;
  timerId = this->productConfig->ProductId + std::to_string(NextFruitNumber());
}

int BranchProduct::Drop() {
  if (auto* view = visualProduct.Get()) view->Drop();
  if (const auto timers = timerSystem.lock()) {
    // Null when no shared_ptr owns the fruit; the entry then runs out without collecting.
    std::shared_ptr<BranchProduct> self = weak_from_this().lock();
    timers->AddTimerEntry(
        timerId, productConfig->AutoCollectTime,
        [self] {
          if (self) self->Collect();
        },
        -std::numeric_limits<float>::infinity());
  }
  Collected.Invoke(*this);
  Collected.Clear();
  return amount;
}

void BranchProduct::Collect() {
  if (const auto timers = timerSystem.lock()) timers->RemoveTimerEntry(timerId);
  if (auto* view = visualProduct.Get()) {
    view->DisplayGeneratedProfit(amount);
    view->Collect();
  }
  visualProduct.Reset();
}

}  // namespace Plumvale2::Tree
