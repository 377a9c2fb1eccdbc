/*
 * Drives a real Branch and FruitsProducer through the test world's timers, clock and stores, with
 * fake views that record what they are shown. Make builds both objects from saved rows, Bind
 * attaches the views, and Entry reaches the pending money timer so that a test can read or set its
 * remaining time. Offline cycles are counted while the branch is being built, so the session end,
 * the stored clock and the fake time have to be in place before Make is called.
 */
#include "economy/branch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/branch_clock_writer.h"
#include "economy/economy_test_world.h"
#include "economy/fake_branch_product_status_view.h"
#include "economy/fake_branch_view.h"
#include "economy/fruits_producer.h"
#include "engine/object.h"
#include "engine/utc_clock.h"

namespace Plumvale2::Tree {
namespace {

using ::GameEconomy::BranchDRM;
using ::GameEconomy::FruitProducerDRM;
using plumtest::At;
using plumtest::EconomyTestWorld;
using plumtest::FakeBranchView;
using plumtest::FakeBranchProductStatusView;
using plumtest::MakeBranchConfig;

// A bonus with a constant multiplier, so that expected profits can be worked out by hand.
class FixedBonus final : public IBranchBonusProvider {
 public:
  explicit FixedBonus(double value) : value(value) {}
  double GetMultiplier() override { return value; }
  double value;
};

class BranchTest : public ::testing::Test {
 protected:
  // Branch "B" with the fruit row given (the saved one when there is one) and the economy's
  // save of that row on every production update.
  std::shared_ptr<Branch> Make(BranchDRM row, std::vector<std::shared_ptr<IBranchBonusProvider>> bonuses = {},
                               std::optional<FruitProducerDRM> fruitRow = std::nullopt) {
    // Falling back to the stored row lets a second Make after a restart behave like a relaunch;
    // with nothing stored the fruit starts from zeros.
    if (!fruitRow) fruitRow = world.StoredFruitRow("B_Fruit_B").value_or(FruitProducerDRM{"B_Fruit_B", 0, 0});
    producer = std::make_shared<FruitsProducer>(config->Name, config->ProductConfig, *fruitRow,
                                                config->VisualProductsCapacity);
    // The save listener is added before the branch is built, so a production update raised during
    // the branch's start-up is stored as well.
    producer->OnProductionUpdate().Add([this](IProduceable& p) { world.PersistFruits(p); });
    return std::make_shared<Branch>(config, row, milestones, producer, std::move(bonuses));
  }
  // Level 0 means not bought yet, so the row is active just for levels above 0.
  BranchDRM Row(int level, int milestone = 0, double stock = 0) const {
    return BranchDRM{config->Name, level > 0, static_cast<float>(config->TimeRate), milestone, level, stock};
  }
  // A view and a status bar as the tree view makes them, bound to the branch.
  void Bind(Branch& branch) {
    // The engine's game objects own these components; the raw pointers are good until the object
    // is destroyed.
    view = engine::GameObject::Create("Branch")->AddComponent<FakeBranchView>();
    bar = engine::GameObject::Create("StatusBar")->AddComponent<FakeBranchProductStatusView>();
    branch.BindVisualBranch(view, bar);
  }
  std::shared_ptr<Timer::TimerEntry> Entry() { return world.timers->GetTimerEntry("B_Clock"); }

  EconomyTestWorld world;
  // Const is cast away so that tests can set BaseProfit and TimeRate. They do so before Make,
  // because the branch shares this object.
  std::shared_ptr<BranchConfig> config = std::const_pointer_cast<BranchConfig>(MakeBranchConfig("B"));
  // Upgrade levels at which the milestones are reached: level 10 gives the first, level 25 the
  // second.
  std::vector<int> milestones = {10, 25, 50, 100};
  std::shared_ptr<FruitsProducer> producer;
  FakeBranchView* view = nullptr;
  FakeBranchProductStatusView* bar = nullptr;
};

TEST_F(BranchTest, ProfitPerCycleIsBaseTimesLevelTimesTwoPerMilestoneTimesEveryBonus) {
  struct Case {
    double baseProfit;
    int level, milestone;
    std::vector<double> bonuses;
    double profit, withoutBonus;
  };
  // Two milestones double the income twice: 2 x 3 x 4 = 24 without bonus, 36 with 1.5, and 72 with
  // 1.5 and 2, since bonuses multiply and do not add. Level 0 makes the whole product 0.
  const std::vector<Case> cases = {
      {2, 3, 2, {1.5}, 36, 24},
      {2, 3, 2, {1.5, 2}, 72, 24},
      {2, 3, 0, {}, 6, 6},
      {2, 0, 0, {1.5}, 0, 0},  // not bought yet
  };
  for (const Case& c : cases) {
    config->BaseProfit = c.baseProfit;
    std::vector<std::shared_ptr<IBranchBonusProvider>> bonuses;
    for (double b : c.bonuses) bonuses.push_back(std::make_shared<FixedBonus>(b));
    auto branch = Make(Row(c.level, c.milestone), bonuses);
    EXPECT_DOUBLE_EQ(branch->GetBranchProfit(), c.profit) << c.level << " " << c.bonuses.size();
    EXPECT_DOUBLE_EQ(branch->GetBranchProfitWithoutBonus(), c.withoutBonus);
  }
}

TEST_F(BranchTest, EachCycleAddsItsProfitAndAStoppedCycleResumesWithTheFractionDone) {
  auto branch = Make(Row(1, 0, 0));
  Bind(*branch);
  EXPECT_FLOAT_EQ(Entry()->remainingTime, 10);
  // Two full cycles of 10 s fit into 25.1 s and pay 1 each; the third has run 5.1 s, which leaves
  // 4.9.
  world.harness.StepSeconds(25.1);
  EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 2);
  EXPECT_DOUBLE_EQ(bar->shownStock, 2);
  EXPECT_NEAR(Entry()->remainingTime, 4.9, 0.02);

  // Stopped and started at the same speed: remaining time as it was, or a full cycle when due.
  struct Case {
    float remaining, resumed;
  };
  for (const Case& c : std::vector<Case>{{3, 3}, {9.5f, 9.5f}, {0, 10}, {-0.5f, 10}}) {
    Entry()->remainingTime = c.remaining;
    branch->SpeedupTimerWithBonus(1);
    EXPECT_NEAR(Entry()->remainingTime, c.resumed, 1e-4) << c.remaining;
  }

  // Power rain shortens the cycle and keeps the fraction done: 7 of 10 s are 1.75 of 2.5 s.
  Entry()->remainingTime = 3;
  branch->SpeedupTimerWithBonus(4);
  EXPECT_FLOAT_EQ(Entry()->Delay, 2.5f);
  EXPECT_NEAR(Entry()->remainingTime, 0.75, 1e-4);
  // The fraction is carried back the same way: 0.75 of 2.5 s left is 30 percent, so 3 of 10 s are
  // left.
  branch->TurnTimerSpeedBackToNormal();
  EXPECT_FLOAT_EQ(Entry()->Delay, 10);
  EXPECT_NEAR(Entry()->remainingTime, 3, 1e-4);
  // Stock was 2 and the running cycle had 3 s to go, so 3.1 s ends exactly one more.
  world.harness.StepSeconds(3.1);
  EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 3);
}

TEST_F(BranchTest, PowerRainShortensTheCycleButNeverBelowAnEighthOfASecond) {
  struct Case {
    int cycle, multiplier;
    float timeRate, profitFactor;
  };
  // The last two rows lie on either side of the floor. 1 s / 16 is 0.0625 s, raised to 0.125 s, so
  // a cycle has to pay double; 2 s / 16 is exactly 0.125 s and pays the normal profit.
  const std::vector<Case> cases = {{10, 4, 2.5f, 1}, {1, 2, 0.5f, 1}, {1, 8, 0.125f, 1},
                                   {3, 16, 0.1875f, 1}, {1, 16, 0.125f, 2}, {2, 16, 0.125f, 1}};
  for (const Case& c : cases) {
    config->TimeRate = c.cycle;
    auto branch = Make(Row(1));
    for (int start = 0; start < 2; ++start) {  // a rain started again does not compound
      branch->SpeedupTimerWithBonus(c.multiplier);
      EXPECT_FLOAT_EQ(branch->TimeRate(), c.timeRate) << c.cycle << " x" << c.multiplier;
      EXPECT_FLOAT_EQ(static_cast<float>(branch->GetBranchProfit()), c.profitFactor) << c.cycle << " x" << c.multiplier;
    }
    branch->TurnTimerSpeedBackToNormal();
    EXPECT_FLOAT_EQ(branch->TimeRate(), static_cast<float>(c.cycle));
    EXPECT_DOUBLE_EQ(branch->GetBranchProfit(), 1);
  }

  // At the floor each cycle pays what the shorter cycles would have paid in its time.
  config->TimeRate = 1;
  auto branch = Make(Row(1));
  branch->SpeedupTimerWithBonus(16);
  EXPECT_FLOAT_EQ(world.timers->GetTimerEntry("B_Clock")->Delay, 0.125f);
  // Long enough for one cycle of 0.125 s but not for two, so the 2 earned comes from a single
  // doubled payment.
  world.harness.StepSeconds(0.15);
  EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 2);
}

TEST_F(BranchTest, OfflineCyclesRunFromTheLastCycleToTheResumeWithRainCountedMultiplierTimes) {
  // The fixed moment of quitting; the times in the cases below are offsets from it.
  const engine::DateTime quit = At(10, 0);
  struct Case {
    std::string name;
    bool record;
    std::optional<double> lastCycle;  // seconds from quit; none: no stored clock
    engine::TimeSpan away;
    int rainMultiplier;
    double rainEnd;  // seconds from quit
    int cycles;
    float remaining;
  };
  const auto s = [](double seconds) { return engine::TimeSpan::FromSeconds(seconds); };
  // The span runs from the last cycle to the resume, plus (multiplier - 1) times the rain seconds
  // that fell while away, divided by the 10 s cycle. The first case gives 4 + 95 = 99 s, so 9
  // cycles and 1 s left. Rain x2 for 30 s gives 100 + 30 = 130 s, so 13. Rain x4 counts just the
  // 20 s until the resume, not all 60: 20 + 3 x 20 = 80 s, so 8. One tick short of 100 s still
  // counts as 10 cycles.
  const std::vector<Case> cases = {
      {"closed 95 s, last cycle 4 s before", true, -4, s(95), 0, 0, 9, 1},
      {"rain x2 ended 30 s after quitting", true, 0, s(100), 2, 30, 13, 10},
      {"rain x4 still running at the resume", true, 0, s(20), 4, 60, 8, 10},
      {"rain x2 over before quitting", true, -4, s(95), 2, -100, 9, 1},
      {"device clock set back", true, -4, s(-50), 0, 0, 0, 10},
      {"device clock set back during rain", true, 0, s(-50), 4, 30, 0, 10},
      {"single-precision count", true, 0, s(100) - engine::TimeSpan::FromTicks(1), 0, 0, 10, 10},
      {"no session-end record", false, -4, s(95), 0, 0, 0, 10},
      {"no stored clock", true, std::nullopt, s(95), 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is shared by all cases, so clock, session end and rain are reset before each one.
    world.timers->StopRealWorldClock("B_Clock");
    if (c.lastCycle) {
      world.timers->CreateRealWorldClock("B_Clock", quit.AddSeconds(*c.lastCycle), quit.AddSeconds(*c.lastCycle + 10));
    }
    world.sessionEnd->Clear();
    if (c.record) world.sessionEnd->Set(quit, quit + c.away);
    if (c.rainMultiplier > 0) world.sessionEnd->SetRain(c.rainMultiplier, quit.AddSeconds(c.rainEnd));
    engine::UtcClock::SetFake(quit + c.away);

    // The row starts with a stock of 5, which keeps earlier money and offline money apart in the
    // checks below.
    auto branch = Make(Row(1, 0, 5));
    EXPECT_EQ(branch->OfflineProducedAmount(), c.cycles);
    EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 5 + c.cycles);
    EXPECT_DOUBLE_EQ(branch->GetOfflineProfit(), c.cycles);
    EXPECT_NEAR(branch->GetRemainingTimeInSeconds(), c.remaining, 1e-5);
    // The stored clock is gone once the branch is built, even where it paid nothing, so the same
    // absence cannot be paid from it again.
    EXPECT_FALSE(world.timers->GetRealWorldClock("B_Clock"));
    // Adds the offline profit a second time and leaves the rest alone: with 9 cycles, 5 + 9
    // becomes 5 + 18.
    branch->DuplicateOfflineProfit();  // the welcome-back reward
    EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 5 + 2 * c.cycles);
  }
}

TEST_F(BranchTest, TakingMoneyTakesAtMostTheCapacityAndShowsItOnlyWithViewAndStatusBar) {
  struct Case {
    double stock, capacity, taken, left;
  };
  // The amount taken is the smaller of stock and capacity, and a capacity of zero or below takes
  // nothing and leaves the 30 untouched.
  const std::vector<Case> cases = {{30, 50, 30, 0}, {30, 20, 20, 10}, {30, 30, 30, 0},
                                   {0, 50, 0, 0},   {30, 0, 0, 30},   {30, -5, 0, 30}};
  for (const Case& c : cases) {
    for (bool bound : {false, true}) {
      auto branch = Make(Row(1, 0, c.stock));
      if (bound) Bind(*branch);
      EXPECT_DOUBLE_EQ(branch->CollectProfitByCapacity(c.capacity), c.taken) << c.stock << " " << c.capacity;
      EXPECT_DOUBLE_EQ(branch->ProducedProfit(), c.left);
      if (bound) {
        // Taking nothing must show no feedback at all, not a feedback of 0.
        EXPECT_EQ(view->feedback, c.taken > 0 ? std::vector<double>{c.taken} : std::vector<double>{});
        EXPECT_DOUBLE_EQ(bar->shownStock, c.left);
      }
    }
  }
}

TEST_F(BranchTest, ATouchReportsTheBranchDropsAFruitAndOutlivesItsView) {
  // The fruit row is passed in so that one grown fruit is waiting on the branch, ready for the
  // touch to drop.
  auto branch = Make(Row(1, 0, 30), {}, FruitProducerDRM{"B_Fruit_B", 1, 1});
  Bind(*branch);
  EXPECT_EQ(bar->initText, "10.000000 30.000000 20.000000 icon_B B_Clock B_fruit_clock");
  EXPECT_EQ(view->slotsShown, 1);
  EXPECT_EQ(view->productConfig, config->ProductConfig);
  double takenByTouches = 0;
  // The branch just reports the touch; this listener does the taking, up to 20 at a time. A stock
  // of 30 therefore gives 20 on the first touch and the remaining 10 on the second.
  branch->OnProcessBranchAction().Add([&](Branch& touched) { takenByTouches += touched.CollectProfitByCapacity(20); });
  int fruitCredited = 0;
  producer->OnCollectProduct().Add([&](const std::string&, int units) { fruitCredited += units; });

  view->Touch();
  EXPECT_DOUBLE_EQ(takenByTouches, 20);
  EXPECT_EQ(fruitCredited, 1);
  EXPECT_EQ(bar->fruits, 0);
  EXPECT_EQ(bar->capacity, 1);
  EXPECT_DOUBLE_EQ(bar->shownStock, 10);

  // The view is held weakly: once it is gone touches from elsewhere still take money.
  engine::Object::Destroy(view->gameObject());
  engine::Object::Destroy(bar->gameObject());
  // Destroyed objects go away with the step, so from here on the branch's references to view and
  // bar are empty.
  world.harness.Step();
  branch->ProcessBranchAction();
  EXPECT_DOUBLE_EQ(takenByTouches, 30);

  // And the action it handed to a view does nothing once the branch is gone.
  auto* other = engine::GameObject::Create("Other")->AddComponent<FakeBranchView>();
  branch->BindVisualBranch(other, nullptr);
  branch.reset();
  other->Touch();
  EXPECT_DOUBLE_EQ(takenByTouches, 30);
}

TEST_F(BranchTest, LevelsComeOnlyFromPaidUpgradesAndMilestonesDoubleTheIncomeAndAddAFruitSlot) {
  auto branch = Make(Row(0));
  std::vector<std::string> sounds;
  branch->SetSoundPlayer([&](const std::string& name) { sounds.push_back(name); });
  int upgrades = 0, milestonesGained = 0;
  branch->OnUpgradeBranch.Add([&](Branch&) { ++upgrades; });
  branch->OnMilestoneGained().Add([&] { ++milestonesGained; });
  Bind(*branch);

  // The first level costs 100, so 99 must disable the upgrade button and 100, the exact price,
  // must enable it.
  branch->ListenToUpgrades(99);
  branch->ListenToUpgrades(100);
  EXPECT_EQ(bar->upgradeEnabled, (std::vector<bool>{false, true}));

  // Neither the view nor a purchase of nothing grants a level.
  view->Touch();
  // Zero levels and money short of the first price both have to leave the branch inactive and
  // raise no upgrade event.
  branch->UpgradeItem(0);
  branch->UpgradeTillMax(99);
  EXPECT_EQ(branch->UpgradeLevel(), 0);
  EXPECT_FALSE(branch->IsActive());
  EXPECT_EQ(upgrades, 0);

  // The upgrade panel pays, then upgrades.
  double money = 5000;
  // UpgradeItem does not charge anything, so the caller has to work out the cost first, while the
  // level is still the old one, and pay it.
  const auto buy = [&](int levels) {
    const double cost = branch->GetUpgradeCostForN(levels);
    ASSERT_LE(cost, money);
    money -= cost;
    branch->UpgradeItem(levels);
  };
  // Stops one level short of the first milestone at 10, so that the next single level shows what
  // the milestone alone brings.
  buy(9);
  EXPECT_TRUE(branch->IsActive());
  EXPECT_EQ(branch->UpgradeLevel(), 9);
  EXPECT_EQ(branch->MilestoneLevel(), 0);
  EXPECT_TRUE(sounds.empty());
  buy(1);
  EXPECT_EQ(branch->MilestoneLevel(), 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sfx_upgrade_milestone"}));
  EXPECT_EQ(milestonesGained, 1);
  EXPECT_EQ(producer->ProductionCapacity(), 2);
  EXPECT_EQ(bar->capacity, 2);
  // Level 10 at a base profit of 1, doubled once by the milestone.
  EXPECT_DOUBLE_EQ(branch->GetBranchProfit(), 10 * 2);
  // The event is raised per purchase and not per level: buying 9 and then 1 makes two.
  EXPECT_EQ(upgrades, 2);

  // Has to be asked before upgrading, because the number that can be afforded depends on the
  // current level.
  const int affordable = branch->CalculateMaxUpgrades(money);
  ASSERT_GT(affordable, 0);
  ASSERT_LE(branch->GetMaxUpgradeCost(money), money);
  branch->UpgradeTillMax(money);
  EXPECT_EQ(branch->UpgradeLevel(), 10 + affordable);
  EXPECT_EQ(upgrades, 3);

  // Once the tree view clears the view, the status bar hears nothing more.
  view->onClearTree();
  branch->ListenToUpgrades(0);
  EXPECT_EQ(bar->upgradeEnabled.size(), 2u);
}

TEST_F(BranchTest, ARelaunchCountsTheCyclesSinceTheLastOneBeforeQuitting) {
  auto branch = Make(Row(1, 0, 0));
  BranchClockWriter writer(world.relay, BranchClockWriter::InOneSave(world.timers));
  writer.Add(branch);
  // Starting half a second past a whole second makes the rounding visible: the second cycle ends
  // near 20.5 s and is stored as 20 s.
  engine::UtcClock::SetFake(At(0, 0.5));
  Bind(*branch);
  world.harness.StepSeconds(26);
  ASSERT_DOUBLE_EQ(branch->ProducedProfit(), 2);
  const engine::DateTime quit = engine::UtcClock::Now();
  // The restart quits the application, which makes the writer store the clock. The writer holds
  // the branch weakly, so the branch may be released just after this.
  world.Restart();
  branch.reset();

  // The clock was stored on quitting from the last cycle on, in whole seconds.
  const auto stored = world.timers->GetRealWorldClock("B_Clock");
  ASSERT_TRUE(stored);
  const engine::DateTime lastCycle = At(0, 20);
  EXPECT_EQ(stored->StartTime(), lastCycle);
  EXPECT_EQ(stored->EndTime(), lastCycle.AddSeconds(10));

  const engine::DateTime resume = quit.AddSeconds(95);
  world.sessionEnd->Set(quit, resume);
  engine::UtcClock::SetFake(resume);
  branch = Make(Row(1, 0, 2));
  // Quitting near 26.5 s and resuming 95 s later gives about 121.5 - 20 = 101.5 s: ten cycles on
  // top of the saved stock of 2, and about 8.5 s left of the next.
  const double span = (resume - lastCycle).TotalSeconds();
  EXPECT_EQ(branch->OfflineProducedAmount(), 10);
  EXPECT_DOUBLE_EQ(branch->ProducedProfit(), 12);
  EXPECT_NEAR(branch->GetRemainingTimeInSeconds(), 10 - (span - 100), 1e-4);
}

TEST_F(BranchTest, AMilestonesFruitCapacityIsSavedAtOnceAndCapsTheNextStartsOfflineFruit) {
  // Low thresholds keep the upgrade small: three levels pass the milestone at 2 but not the one at
  // 5, which brings the capacity to 2.
  milestones = {2, 5, 10};
  auto branch = Make(Row(0));
  Bind(*branch);
  branch->UpgradeItem(3);
  ASSERT_EQ(producer->ProductionCapacity(), 2);
  world.harness.StepSeconds(5);  // no fruit yet: the row is written by the milestone alone
  const engine::DateTime quit = engine::UtcClock::Now();
  world.Restart();
  // The fixture also holds the producer, so both have to be released before the relaunch builds
  // new ones.
  branch.reset();
  producer.reset();

  const auto row = world.StoredFruitRow("B_Fruit_B");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ProductionCapacity, 2);
  EXPECT_EQ(row->ProducedAmount, 0);

  // 105 s of a 20 s cycle since the milestone restarted it: 5 fruit grew, 2 fit.
  world.sessionEnd->Set(quit, quit.AddSeconds(100));
  engine::UtcClock::SetFake(quit.AddSeconds(100));
  // No fruit row is passed, so Make picks up the stored one with its capacity of 2.
  branch = Make(Row(3, 1));
  EXPECT_EQ(producer->ProducedAmount(), 2);
  // The offline fruit is written during start-up, without waiting for the next fruit to grow.
  EXPECT_EQ(world.StoredFruitRow("B_Fruit_B")->ProducedAmount, 2);
}

TEST_F(BranchTest, AStageIndexTakesOneViewTemplateAndOneLevel) {
  auto branch = Make(Row(1));
  // The stage index is the second argument in both setters, and template and level are kept
  // separately, so stage 0 can have one before the other.
  branch->SetBranchPrefab("BranchA", 0);
  branch->SetBranchLevel(2, 0);
  branch->SetBranchPrefab("BranchB", 1);
  branch->SetBranchLevel(0, 1);
  EXPECT_EQ(branch->GetBranchPrefab(1), "BranchB");
  EXPECT_EQ(branch->GetBranchLevel(0), 2);
  // A filled index refuses a second value instead of overwriting it, and reading an index that was
  // not set throws as well.
  EXPECT_THROW(branch->SetBranchPrefab("Again", 0), std::invalid_argument);
  EXPECT_THROW(branch->SetBranchLevel(1, 1), std::invalid_argument);
  EXPECT_THROW(branch->GetBranchPrefab(2), std::out_of_range);
}

}  // namespace
}  // namespace Plumvale2::Tree
