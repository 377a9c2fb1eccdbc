/*
 * Checks when the writer saves and what it hands over, using real branches and a test world whose
 * clock and focus the tests control. Two tests record the saves in a lambda, driven by the
 * application relay; the last one goes without a relay, calls WriteClocks itself and reads the
 * clocks back from the timer system.
 */
#include "economy/branch_clock_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/branch.h"
#include "economy/economy_test_world.h"
#include "economy/fruits_producer.h"
#include "engine/object.h"
#include "engine/utc_clock.h"

namespace Plumvale2::Tree {
namespace {

using KorvixGames::Clock::ClockInfo;
using plumtest::EconomyTestWorld;
using plumtest::MakeBranchConfig;

// The row is active at level 1 with no stock, so the branch has a running money cycle of timeRate
// seconds from the start.
std::shared_ptr<Branch> MakeBranch(const std::string& name, int timeRate) {
  const auto config = MakeBranchConfig(name, timeRate);
  auto producer = std::make_shared<FruitsProducer>(name, config->ProductConfig,
                                                   ::GameEconomy::FruitProducerDRM{name + "_Fruit", 0, 0}, 3);
  return std::make_shared<Branch>(config, ::GameEconomy::BranchDRM{name, true, static_cast<float>(timeRate), 0, 1, 0},
                                  std::vector<int>{10}, producer, std::vector<std::shared_ptr<IBranchBonusProvider>>{});
}

TEST(BranchClockWriterTest, EveryFocusChangeAndTheQuitStoreAllBranchClocksInOneSave) {
  EconomyTestWorld world;
  std::vector<std::vector<ClockInfo>> saves;
  BranchClockWriter writer(world.relay, [&](const std::vector<ClockInfo>& clocks) { saves.push_back(clocks); });
  const engine::DateTime built = engine::UtcClock::Now();
  auto a = MakeBranch("A", 10);
  auto b = MakeBranch("B", 4);
  writer.Add(a);
  writer.Add(b);

  world.harness.GetRuntime().SetFocus(false);
  ASSERT_EQ(saves.size(), 1u);
  // No cycle has ended yet, so both clocks start at construction and last the full 10 s and 4 s.
  EXPECT_EQ(saves[0], (std::vector<ClockInfo>{ClockInfo("A_Clock", built, built.AddSeconds(10)),
                                              ClockInfo("B_Clock", built, built.AddSeconds(4))}));

  // A clock starts at the branch's last cycle and lasts its current cycle.
  a->SpeedupTimerWithBonus(2);
  // At double speed A's 10 s cycle lasts 5 s, so 5.05 s completes one and leaves the last cycle
  // about 0.05 s in the past, within the 0.06 tolerance below.
  world.harness.StepSeconds(5.05);
  const engine::DateTime lastCycle = engine::UtcClock::Now();
  world.harness.GetRuntime().SetFocus(true);
  ASSERT_EQ(saves.size(), 2u);
  ASSERT_EQ(saves[1].size(), 2u);
  EXPECT_NEAR((saves[1][0].StartTime() - lastCycle).TotalSeconds(), 0, 0.06);
  EXPECT_DOUBLE_EQ(saves[1][0].CycleTime().TotalSeconds(), 5);

  // Branches are held weakly.
  b.reset();
  world.harness.Quit();
  ASSERT_EQ(saves.size(), 3u);
  ASSERT_EQ(saves[2].size(), 1u);
  EXPECT_EQ(saves[2][0].Id(), "A_Clock");
}

TEST(BranchClockWriterTest, ListensUntilDestroyedAndMayOutliveTheApplication) {
  EconomyTestWorld world;
  int saves = 0;
  const auto a = MakeBranch("A", 10);
  auto writer = std::make_unique<BranchClockWriter>(world.relay, [&](const std::vector<ClockInfo>&) { ++saves; });
  writer->Add(a);
  world.harness.GetRuntime().SetFocus(false);
  writer.reset();
  world.harness.GetRuntime().SetFocus(true);
  EXPECT_EQ(saves, 1);

  writer = std::make_unique<BranchClockWriter>(world.relay, [&](const std::vector<ClockInfo>&) { ++saves; });
  engine::Object::Destroy(world.relay->gameObject());
  // Destroy takes effect with the step, so the writer is then left with subscriptions to events
  // that are gone, and releasing it must still work.
  world.harness.Step();  // the relay and its events are freed
  writer.reset();
  EXPECT_EQ(saves, 1);
}

TEST(BranchClockWriterTest, StoresEveryClockInTheTimerSystem) {
  EconomyTestWorld world;
  auto a = MakeBranch("A", 10);
  auto b = MakeBranch("B", 20);
  // With a null relay nothing triggers a save by itself.
  BranchClockWriter writer(nullptr, BranchClockWriter::InOneSave(world.timers));
  writer.Add(a);
  writer.Add(b);
  writer.WriteClocks();
  for (const auto& branch : {a, b}) {
    const auto stored = world.timers->GetRealWorldClock(branch->GetClockToStore().Id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, branch->GetClockToStore());
  }
}

}  // namespace
}  // namespace Plumvale2::Tree
