/*
 * Checks how a producer grows, drops and credits fruit, and how it makes up for time spent closed.
 * The fixture builds producers against a simulated world and records their events, so a test
 * compares counts, credits and growth times with what it expects. Frame steps drive the timer
 * entry, while moving the wall clock alone affects the real-world clock of the same id. Fruit
 * objects exist after SetupProduction, so tests that drop fruit call it first; the offline test
 * works on the count from the row instead.
 */
#include "economy/fruits_producer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/economy_test_world.h"
#include "economy/fake_branch_product_view.h"
#include "engine/utc_clock.h"

namespace Plumvale2::Tree {
namespace {

using plumtest::EconomyTestWorld;
using plumtest::FakeBranchProductView;
using plumtest::MakeBranchConfig;

class FruitsProducerTest : public ::testing::Test {
 protected:
  // A producer of branch "B" (fruit "Fruit_B", 20 s, at most 3) whose notifications are noted.
  std::unique_ptr<FruitsProducer> Make(int capacity, int amount, FruitsProducer::OfflineFruitCollector collector = {}) {
    auto producer = std::make_unique<FruitsProducer>(
        "B", config->ProductConfig, ::GameEconomy::FruitProducerDRM{"B_Fruit_B", capacity, amount},
        config->VisualProductsCapacity, std::move(collector));
    // The handlers capture the fixture, so a producer must not outlive it; the tests hold theirs
    // in locals.
    producer->OnProductionUpdate().Add([this](IProduceable& p) {
      updates.emplace_back(p.ProductionCapacity(), p.ProducedAmount());
    });
    // Units are summed per fruit id, so a second credit for the same fruit would show as a higher
    // total.
    producer->OnCollectProduct().Add([this](const std::string& id, int units) { credited[id] += units; });
    producer->OnGenerateProduct().Add([this](const std::shared_ptr<IBranchProduct>&) {
      grownAt.push_back((engine::UtcClock::Now() - start).TotalSeconds());
    });
    return producer;
  }
  std::optional<KorvixGames::Clock::ClockInfo> Clock() { return world.timers->GetRealWorldClock("B_fruit_clock"); }

  // Declared first, so the world stands before `start` is read and is destroyed after the other
  // members.
  EconomyTestWorld world;
  std::shared_ptr<const BranchConfig> config = MakeBranchConfig("B");
  engine::DateTime start = engine::UtcClock::Now();
  std::vector<std::pair<int, int>> updates;  // (capacity, amount) at each OnProductionUpdate
  std::map<std::string, int> credited;
  std::vector<double> grownAt;  // seconds after `start`
};

TEST_F(FruitsProducerTest, CapacityGrowsWithMilestonesUpToTheBranchLimitAndIsSavedWhenItChanges) {
  struct Case {
    int milestone, capacity, nextCapacity;
  };
  // Capacity is milestone + 1, held at 3: milestone 1 gives 2 and the next gives 3, while
  // milestone 2 already gives 3 and stays there.
  for (const Case& c : std::vector<Case>{{0, 1, 2}, {1, 2, 3}, {2, 3, 3}, {5, 3, 3}}) {
    updates.clear();
    // The row's capacity of 0 differs from each expected capacity, so SetupProduction has to
    // report a change.
    auto producer = Make(0, 0);
    producer->SetupProduction(c.milestone);
    EXPECT_EQ(producer->ProductionCapacity(), c.capacity) << c.milestone;
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{c.capacity, 0}})) << c.milestone;

    producer->IncreaseProduction(c.milestone + 1);
    EXPECT_EQ(producer->ProductionCapacity(), c.nextCapacity) << c.milestone;
    // At the limit SetCapacity returns early, so IncreaseProduction restarts the cycle without a
    // second update.
    EXPECT_EQ(updates.size(), c.nextCapacity == c.capacity ? 1u : 2u) << c.milestone;
  }
}

TEST_F(FruitsProducerTest, GrowsUntilFullThenStopsUntilADropStartsTheCycleAgain) {
  auto producer = Make(0, 0);
  producer->SetupProduction(1);  // capacity 2
  world.harness.StepSeconds(45);
  ASSERT_EQ(grownAt.size(), 2u);
  EXPECT_NEAR(grownAt[0], 20, 0.05);
  EXPECT_NEAR(grownAt[1], 40, 0.05);
  EXPECT_EQ(producer->ProducedAmount(), 2);
  // The second fruit filled the branch, so Produce removed the entry and stopped the clock instead
  // of starting another cycle.
  EXPECT_FALSE(Clock());
  EXPECT_FALSE(world.timers->GetTimerEntry("B_fruit_clock"));

  world.harness.StepSeconds(5);
  // With no clock the remaining time reads 0, which makes this drop restart the cycle at 50 s; the
  // next fruit is therefore due at 70 s.
  producer->DropAProduct();
  EXPECT_EQ(credited["Fruit_B"], 1);
  EXPECT_EQ(producer->ProducedAmount(), 1);
  EXPECT_EQ(producer->ProductsSlots().size(), 1u);
  EXPECT_EQ(updates.back(), std::make_pair(2, 1));
  ASSERT_TRUE(Clock());
  EXPECT_EQ(Clock()->StartTime(), engine::UtcClock::Now());

  world.harness.StepSeconds(25);
  ASSERT_EQ(grownAt.size(), 3u);
  EXPECT_NEAR(grownAt[2], 70, 0.05);
}

TEST_F(FruitsProducerTest, ADropRestartsARunningCycleOnlyWithLessThanHalfASecondLeft) {
  struct Case {
    double secondsLeft;
    bool restarts;  // the seconds left round in single precision, halves to even
  };
  // 0.51 rounds to 1 and 1.5 to 2, so the cycle runs on; 0.5 is a tie that goes to the even 0 and
  // restarts it.
  for (const Case& c : std::vector<Case>{{5, false}, {1.5, false}, {0.51, false}, {0.5, true}, {0.2, true}}) {
    // Goes back to `start`, because the previous case moved the wall clock forward.
    engine::UtcClock::SetFake(start);
    auto producer = Make(3, 2);
    // Two fruits of three leave the branch short of full, so the cycle is running when the drop
    // comes.
    producer->SetupProduction(2);
    // Wall time only: no frame ticks the entry, so only the clock knows how far the cycle is.
    world.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(20 - c.secondsLeft));
    producer->DropAProduct();
    EXPECT_EQ(Clock()->StartTime(), c.restarts ? engine::UtcClock::Now() : start) << c.secondsLeft;
  }
}

TEST_F(FruitsProducerTest, OfflineFruitIsEveryWholeCycleSinceTheClockStartedLessTheOverseersShareCapped) {
  struct Case {
    std::string name;
    std::optional<double> clockStart;  // seconds from now; none: no clock
    int capacity, saved;
    std::optional<int> overseerTakes;  // collections the tier's overseer made
    // `produced` is the saved count plus the whole cycles, before the cap: 1 + 7 = 8. It is
    // compared only where there is an overseer. `expected` is what stays on the branch: with 4
    // taken, 8 - 4 = 4 is capped to 3.
    int produced, expected, creditedByOverseer;
  };
  // Closed for 130 s, the cycle started 10 s before closing: 140 s = 7 cycles.
  const std::vector<Case> cases = {
      {"no overseer", -140, 3, 1, std::nullopt, 8, 3, 0},
      {"overseer of 30 s", -140, 3, 1, 4, 8, 3, 4},
      {"overseer takes more than grew", -140, 3, 1, 9, 8, 0, 8},
      {"capacity 1", -140, 1, 1, std::nullopt, 8, 1, 0},
      {"less than a cycle", -19, 3, 1, std::nullopt, 1, 1, 0},
      {"device clock set back", 100, 3, 1, std::nullopt, 1, 1, 0},
      {"no clock (was full)", std::nullopt, 3, 3, 2, -1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    updates.clear();
    const engine::DateTime now = start.AddSeconds(1000);
    // The case without a clock needs none left under this id, since the calculation returns early
    // on that.
    world.timers->StopRealWorldClock("B_fruit_clock");
    if (c.clockStart) {
      const engine::DateTime clockStart = now.AddSeconds(*c.clockStart);
      world.timers->CreateRealWorldClock("B_fruit_clock", clockStart, clockStart.AddSeconds(20));
    }
    engine::UtcClock::SetFake(now);
    // Stays -1 when the collector is not called, as in the case without a clock.
    int offered = -1, overseerCredited = 0;
    FruitsProducer::OfflineFruitCollector collector;
    if (c.overseerTakes) {
      collector = [&, takes = *c.overseerTakes](int produced, const std::string& fruitId, const std::string& branch) {
        EXPECT_EQ(fruitId, "Fruit_B");
        EXPECT_EQ(branch, "B");
        offered = produced;
        overseerCredited = std::min(takes, produced);
        // Returns what stays on the branch, never below 0: taking 9 of 8 credits 8 and leaves
        // none.
        return produced > takes ? produced - takes : 0;
      };
    }
    auto producer = Make(c.capacity, c.saved, collector);
    producer->CalculateOfflineProduction();
    EXPECT_EQ(producer->ProducedAmount(), c.expected);
    if (c.overseerTakes) {
      EXPECT_EQ(offered, c.produced);
    }
    EXPECT_EQ(overseerCredited, c.creditedByOverseer);
    EXPECT_FALSE(Clock());
    // A changed count is saved at once.
    EXPECT_EQ(updates.size(), c.expected == c.saved ? 0u : 1u);
  }
}

TEST_F(FruitsProducerTest, ADroppedFruitIsCreditedOnceAtOnceAndItsViewCollectsItselfLater) {
  auto producer = Make(3, 2);
  producer->SetupProduction(2);
  std::vector<FakeBranchProductView*> views;
  for (const auto& fruit : producer->ProductsSlots()) {
    views.push_back(engine::GameObject::Create("Fruit")->AddComponent<FakeBranchProductView>());
    fruit->SetVisualProduct(views.back());
  }
  EXPECT_NE(producer->ProductsSlots()[0]->TimerId(), producer->ProductsSlots()[1]->TimerId());

  producer->DropAProduct();
  EXPECT_EQ(credited["Fruit_B"], 1);
  EXPECT_EQ(views[0]->drops + views[1]->drops, 1);
  // The producer picks the fruit at random, so the dropped one is found by its view's drop count.
  FakeBranchProductView* dropped = views[0]->drops == 1 ? views[0] : views[1];

  world.harness.StepSeconds(0.9);  // AutoCollectTime is 1 s
  EXPECT_EQ(dropped->collects, 0);
  world.harness.StepSeconds(0.2);
  EXPECT_EQ(dropped->collects, 1);
  EXPECT_EQ(dropped->shownProfit, 1);
  // Further time must neither collect the view again nor credit the fruit a second time.
  world.harness.StepSeconds(2);
  EXPECT_EQ(dropped->collects, 1);
  EXPECT_EQ(credited["Fruit_B"], 1);

  // About 3 s of the 20 s cycle have passed, so nothing new has grown: the first drop takes the
  // last fruit and the second finds no slot.
  producer->DropAProduct();
  producer->DropAProduct();  // empty: nothing happens
  EXPECT_EQ(credited["Fruit_B"], 2);
  EXPECT_EQ(producer->ProducedAmount(), 0);
}

}  // namespace
}  // namespace Plumvale2::Tree
