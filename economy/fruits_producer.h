#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/branch_product.h"
#include "economy/branch_product_config.h"
#include "economy/fruit_producer_drm.h"
#include "economy/i_produceable.h"
#include "engine/event.h"
#include "engine/random.h"

namespace Plumvale2::Timer {
class ITimerSystem;
}

namespace Plumvale2::Tree {

// Grows one fruit per fruit cycle (BaseTime seconds) until the branch holds its capacity:
// min(VisualProductsCapacity, milestone level + 1). The cycle runs on a timer entry while the
// game is open and on a wall-clock clock of the same id for the time it is closed; a full
// producer has neither, and a drop starts it again. Main thread only.
class FruitsProducer final : public IProduceable {
 public:
  static constexpr const char* kClockIdFormat = "{0}_fruit_clock";

  // The overseers' share of the fruit grown while the game was closed: given the count grown,
  // the fruit id and the branch name, credits what the tier's overseer collected and gives what
  // stays on the branch.
  using OfflineFruitCollector =
      std::function<int(int produced, const std::string& fruitId, const std::string& branchName)>;

  // Capacity and fruit count come from the row. Needs the initialised ITimerSystem of the
  // service locator (std::logic_error without). An empty collector leaves the offline count
  // whole (no overseer).
  FruitsProducer(std::string branchName, std::shared_ptr<const BranchProductConfig> fruitConfig,
                 const ::GameEconomy::FruitProducerDRM& row, int maxProductionCapacity,
                 OfflineFruitCollector offlineCollector = {}, engine::Random& random = engine::Random::Default());
  ~FruitsProducer() override;
  FruitsProducer(const FruitsProducer&) = delete;
  FruitsProducer& operator=(const FruitsProducer&) = delete;

  engine::EventView<const std::shared_ptr<IBranchProduct>&>& OnGenerateProduct() override { return onGenerateProduct; }
  engine::EventView<IProduceable&>& OnProductionUpdate() override { return onProductionUpdate; }
  engine::EventView<const std::string&, int>& OnCollectProduct() override { return onCollectProduct; }

  const std::string& ClockId() const override { return clockId; }
  const std::string& ProducerId() const override { return producerName; }
  int ProductionCapacity() const override { return productionCapacity; }
  int ProducedAmount() const override { return producedAmount; }
  float TimeRate() const override { return timeRate; }
  const std::vector<std::shared_ptr<BranchProduct>>& ProductsSlots() const override { return productsSlots; }

  // Counts the whole cycles since the clock started (none without a clock, none when the device
  // clock went back; less the clock's lag when the last session was played with the clock set
  // back, as IGameStateOnClosing in the service locator tells), lets the overseer take its share,
  // caps the rest at the capacity and stops the clock.
  void CalculateOfflineProduction() override;
  // Sets the capacity, rebuilds the fruit objects from the count, and starts the cycle from
  // zero (clock and timer entry).
  void SetupProduction(int milestoneLevel) override;
  // Drops a random fruit (credited at once); restarts the cycle when it had stopped or had less
  // than half a second left.
  void DropAProduct() override;
  // Sets the capacity and starts the cycle again from zero.
  void IncreaseProduction(int milestoneLevel) override;

  // Seconds left of the clock's cycle, in single precision rounded to whole seconds with halves
  // to even; 0 without a clock.
  float GetRemainingTimeInSeconds() const;

 private:
  void SetCapacity(int milestoneLevel);
  void Produce();
  std::shared_ptr<BranchProduct> CreateProduct();
  void CollectProduct(BranchProduct& fruit);
  void RestartProductionLoop();
  void StartTimer();

  engine::Event<const std::shared_ptr<IBranchProduct>&> onGenerateProduct;
  engine::Event<IProduceable&> onProductionUpdate;
  engine::Event<const std::string&, int> onCollectProduct;

  std::string clockId;
  int productionCapacity = 0;
  int producedAmount = 0;
  float timeRate = 0;
  std::vector<std::shared_ptr<BranchProduct>> productsSlots;
  std::shared_ptr<const BranchProductConfig> fruitConfig;
  std::string producerName;
  std::shared_ptr<Timer::ITimerSystem> timerSystem;
  int maxProductionCapacity = 0;
  std::string branchName;
  OfflineFruitCollector offlineCollector;
  engine::Random* random;
};

}  // namespace Plumvale2::Tree
