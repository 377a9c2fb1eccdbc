#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"

namespace Plumvale2::Tree {

class BranchProduct;
class IBranchProduct;

// The fruit producer of one branch.
class IProduceable {
 public:
  virtual ~IProduceable() = default;

  // A fruit was made (the branch shows it).
  virtual engine::EventView<const std::shared_ptr<IBranchProduct>&>& OnGenerateProduct() = 0;
  // The capacity or the fruit count changed (the economy saves the producer's row).
  virtual engine::EventView<IProduceable&>& OnProductionUpdate() = 0;
  // A dropped fruit is to be credited: (fruit credit id, units).
  virtual engine::EventView<const std::string&, int>& OnCollectProduct() = 0;

  // Id of both the timer entry and the wall-clock clock of the fruit cycle.
  virtual const std::string& ClockId() const = 0;
  // Key of the producer's FruitProducerDRM row.
  virtual const std::string& ProducerId() const = 0;
  virtual int ProductionCapacity() const = 0;
  virtual int ProducedAmount() const = 0;
  // Seconds of one fruit cycle.
  virtual float TimeRate() const = 0;
  // The fruit on the branch, in creation order.
  virtual const std::vector<std::shared_ptr<BranchProduct>>& ProductsSlots() const = 0;

  virtual void CalculateOfflineProduction() = 0;
  virtual void SetupProduction(int milestoneLevel) = 0;
  virtual void DropAProduct() = 0;
  virtual void IncreaseProduction(int milestoneLevel) = 0;
};

}  // namespace Plumvale2::Tree
