#include "economy/fruits_producer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "economy/i_game_state_on_closing.h"
#include "engine/number_text.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/i_timer_system.h"

namespace Plumvale2::Tree {

FruitsProducer::FruitsProducer(std::string branchName, std::shared_ptr<const BranchProductConfig> fruitConfig,
                               const ::GameEconomy::FruitProducerDRM& row, int maxProductionCapacity,
                               OfflineFruitCollector offlineCollector, engine::Random& random)
    : clockId(branchName + "_fruit_clock"),
      productionCapacity(row.ProductionCapacity),
      producedAmount(row.ProducedAmount),
      fruitConfig(std::move(fruitConfig)),
      maxProductionCapacity(maxProductionCapacity),
      branchName(std::move(branchName)),
      offlineCollector(std::move(offlineCollector)),
      random(&random) {
  if (!this->fruitConfig) throw std::invalid_argument("FruitsProducer: the fruit config can not be null");
  timerSystem = ServiceLocator::GameServices::RequireShared<Timer::ITimerSystem>();
  timeRate = this->fruitConfig->BaseTime;
  producerName = this->branchName + "_" + this->fruitConfig->ProductId;
}

FruitsProducer::~FruitsProducer() {
  // The entry's action points here.
  try {
    timerSystem->RemoveTimerEntry(clockId);
  } catch (...) {
  }
}

void FruitsProducer::SetCapacity(int milestoneLevel) {
  const int capacity = std::max(0, std::min(maxProductionCapacity, std::max(milestoneLevel, 0) + 1));
  if (capacity == productionCapacity) return;
  productionCapacity = capacity;
  // Saved at once: the offline count of the next start is capped by the stored capacity.
  onProductionUpdate.Invoke(*this);
}

void FruitsProducer::StartTimer() {
  timerSystem->AddTimerEntry(clockId, timeRate, [this] { Produce(); }, -std::numeric_limits<float>::infinity());
}

void FruitsProducer::SetupProduction(int milestoneLevel) {
  SetCapacity(milestoneLevel);
  productsSlots.clear();
  for (int i = 0; i < producedAmount; ++i) CreateProduct();
  const engine::DateTime now = engine::UtcClock::Now();
  timerSystem->CreateRealWorldClock(clockId, now, now.AddSeconds(timeRate));
  StartTimer();
}

void FruitsProducer::Produce() {
  if (producedAmount < productionCapacity) {
    ++producedAmount;
    const std::shared_ptr<IBranchProduct> fruit = CreateProduct();
    onGenerateProduct.Invoke(fruit);
    onProductionUpdate.Invoke(*this);
  }
  timerSystem->RemoveTimerEntry(clockId);
  if (producedAmount < productionCapacity) {
    StartTimer();
  } else {
    timerSystem->StopRealWorldClock(clockId);
  }
}

std::shared_ptr<BranchProduct> FruitsProducer::CreateProduct() {
  auto fruit = std::make_shared<BranchProduct>(fruitConfig, timerSystem);
  // A fruit raises Collected only inside DropAProduct, while this producer runs.
  fruit->Collected.Add([this](BranchProduct& collected) { CollectProduct(collected); });
  productsSlots.push_back(fruit);
  return fruit;
}

void FruitsProducer::CollectProduct(BranchProduct& fruit) {
  onCollectProduct.Invoke(fruit.ProductId(), fruit.Amount());
}

void FruitsProducer::DropAProduct() {
  if (productsSlots.empty()) return;
  const int index = random->Range(0, static_cast<int>(productsSlots.size()));
  const std::shared_ptr<BranchProduct> fruit = productsSlots[static_cast<std::size_t>(index)];
  fruit->Drop();
  producedAmount = std::max(producedAmount - 1, 0);
  onProductionUpdate.Invoke(*this);
  productsSlots.erase(productsSlots.begin() + index);
  if (GetRemainingTimeInSeconds() <= 0) RestartProductionLoop();
}

float FruitsProducer::GetRemainingTimeInSeconds() const {
  const auto clock = timerSystem->GetRealWorldClock(clockId);
  if (!clock) return 0;
  const float remaining = static_cast<float>(clock->RemainingCycleTimeInSeconds());
  return static_cast<float>(engine::RoundHalfEven(remaining));
}

void FruitsProducer::RestartProductionLoop() {
  // Writing the clock replaces it, so it is not removed first: that would save the clock set twice.
  timerSystem->RemoveTimerEntry(clockId);
  const engine::DateTime now = engine::UtcClock::Now();
  timerSystem->CreateRealWorldClock(clockId, now, now.AddSeconds(timeRate));
  StartTimer();
}

void FruitsProducer::IncreaseProduction(int milestoneLevel) {
  SetCapacity(milestoneLevel);
  RestartProductionLoop();
}

void FruitsProducer::CalculateOfflineProduction() {
  const auto clock = timerSystem->GetRealWorldClock(clockId);
  if (!clock) return;
  // A device clock set back gives a negative progress: nothing grew. A last session played with
  // the clock set back started this clock that much early.
  const auto record = ServiceLocator::GameServices::GetService<OffGameTimer::IGameStateOnClosing>();
  const double setBack =
      record && record->HasSessionEndState() ? record->GetClockSetBack().TotalSeconds() : 0.0;
  const double elapsed = clock->ElapsedTime().TotalSeconds() - setBack;
  const double cycle = clock->CycleTime().TotalSeconds();
  // As ClockInfo::Progress counts a cycle without length: once from its start on.
  const double progress = cycle > 0 ? elapsed / cycle : (elapsed < 0 ? 0.0 : 1.0);
  const std::int64_t cycles =
      progress >= 1 ? static_cast<std::int64_t>(std::min(std::floor(progress), double{INT_MAX})) : 0;
  const int before = producedAmount;
  const int grown = static_cast<int>(std::min<std::int64_t>(std::int64_t{producedAmount} + cycles, INT_MAX));
  const int remaining =
      std::max(0, offlineCollector ? offlineCollector(grown, fruitConfig->ProductId, branchName) : grown);
  producedAmount = std::min(productionCapacity, remaining);
  timerSystem->StopRealWorldClock(clockId);
  // The in-memory count is the truth; without a save a quit before the next fruit would bring
  // back the count of the last session.
  if (producedAmount != before) onProductionUpdate.Invoke(*this);
}

}  // namespace Plumvale2::Tree
