// The economy over the game's own data and services, from a first launch on an empty data folder
// through a day's play, a quit, and a return eight hours later.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "economy/i_produceable.h"
#include "economy/mother_tree.h"
#include "economy/tree_tier.h"
#include "economy/upgrades_utils.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/threading_utility.h"

namespace GameEconomy {
namespace {

using Plumvale2::Tree::Branch;
using plumtest::BadNumbersInFile;
using plumtest::FakeBranchView;
using Game = plumtest::EconomyStartupTestWorld;

const engine::DateTime kFirstLaunch(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc);
constexpr const char* kOverseer = "basket_bea";  // collects money and fruit on its tier

// The player, standing on one run of the game.
class Player {
 public:
  Player(engine::TestHarness& harness, Game& game) : harness(harness), game(game) {}

  IGameEconomyController& Economy() { return *game.economy; }
  double Money() const { return game.wallet->GetCreditValue("SC"); }

  std::shared_ptr<Branch> BranchNamed(const std::string& name) const {
    for (const auto& tier : game.economy->MotherTree()->Tree)
      for (const auto& stage : tier->Stages)
        for (const auto& trunk : stage.Trunks)
          for (const auto& branch : trunk.Branches)
            if (branch->Name() == name) return branch;
    return nullptr;
  }

  // The visual tree binds a view to every active branch of the current stages.
  void ShowTree() {
    for (const auto& branch : game.economy->GetActiveBranches()) {
      auto& view = views[branch->Name()];
      if (view == nullptr) {
        view = engine::GameObject::Create("Branch_" + branch->Name())->AddComponent<FakeBranchView>();
        branch->BindVisualBranch(view, nullptr);
      }
    }
  }
  void Swipe(const std::string& branch) { views.at(branch)->Touch(); }

  // The upgrade panel's grow button: pay, buy the next branch, grow.
  void GrowTree() {
    const double cost = Economy().GetTreeUpgradeCost();
    ASSERT_GE(Money(), cost);
    game.wallet->AddCredits("SC", -cost, "grow_tree");
    Economy().GetNextBranch()->UpgradeItem(1);
    Economy().UpgradeTree();
    ShowTree();
  }

  // The upgrade panel's "Max": pays what GetMaxUpgradeCost asks and grants UpgradeTillMax.
  void BuyMax(Branch& branch) {
    const double money = Money();
    const double charge = branch.GetMaxUpgradeCost(money);
    ASSERT_LE(charge, money);
    const int before = branch.UpgradeLevel();
    game.wallet->AddCredits("SC", -charge, "upgrade_branch");
    branch.UpgradeTillMax(money);
    const int granted = branch.UpgradeLevel() - before;
    ASSERT_GE(granted, 1) << "a Max purchase that charged " << charge << " granted nothing";
    const auto& config = *branch.BranchConfig;
    EXPECT_DOUBLE_EQ(charge, Plumvale2::Utils::UpgradesUtils::GetUpgradeCostMultiple(config.UpgradeCoefficient, before,
                                                                                      config.BaseCost, granted))
        << "the charge must be the price of the levels granted";
  }

  // Swipes every shown branch once a frame until `done`.
  void PlayUntil(const std::function<bool()>& done, int maxFrames = 40000) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
      harness.Step();
      for (const auto& [name, view] : views) view->Touch();
    }
    ASSERT_TRUE(done());
  }

  engine::TestHarness& harness;
  Game& game;
  std::map<std::string, FakeBranchView*> views;
};

struct Snapshot {
  std::map<std::string, double> balances;
  std::map<std::string, std::string> branches;  // active, level, milestone, cycle
  std::map<std::string, double> stocks;
  std::map<std::string, double> profits;
  std::map<std::string, int> cycles;
  std::map<std::string, int> fruits;
  std::string tree;
  int collectorLevel = 0;
  std::map<std::string, std::pair<engine::DateTime, engine::DateTime>> clocks;
};

Snapshot Take(Game& game) {
  Snapshot s;
  for (const auto& key : game.wallet->CreditKeys()) s.balances[key] = game.wallet->GetCreditValue(key);
  const auto& tree = *game.economy->MotherTree();
  s.tree = std::to_string(tree.CurrentTier);
  for (const auto& tier : tree.Tree) {
    s.tree += " " + tier->Id + ":" + std::to_string(tier->CurrentStage);
    for (const auto& stage : tier->Stages) s.tree += "/" + std::to_string(stage.Level);
    for (const auto& stage : tier->Stages)
      for (const auto& trunk : stage.Trunks)
        for (const auto& branch : trunk.Branches) {
          s.branches[branch->Name()] = std::to_string(branch->IsActive()) + " L" +
                                       std::to_string(branch->UpgradeLevel()) + " M" +
                                       std::to_string(branch->MilestoneLevel());
          if (!branch->IsActive()) continue;
          s.stocks[branch->Name()] = branch->ProducedProfit();
          s.profits[branch->Name()] = branch->GetBranchProfit();
          s.cycles[branch->Name()] = branch->BranchConfig->TimeRate;
          s.fruits[branch->Name()] = branch->GetFruitsProducer().ProducedAmount();
          const auto clock = branch->GetClockToStore();
          s.clocks[clock.Id()] = {clock.StartTime(), clock.EndTime()};
          if (const auto fruit = game.timers->GetRealWorldClock(branch->GetFruitsProducer().ClockId()))
            s.clocks[fruit->Id()] = {fruit->StartTime(), fruit->EndTime()};
        }
  }
  s.collectorLevel = game.economy->TouchCollectController()->UpgradeLevel();
  return s;
}

// Stored date-times keep whole seconds.
bool SameSecond(engine::DateTime a, engine::DateTime b) { return std::abs((a - b).TotalSeconds()) < 1; }

TEST(EconomyEndToEndTest, FirstLaunchPlayQuitAndReturnEightHoursLater) {
  Game game({.frameTime = 0.25, .start = kFirstLaunch});
  auto& harness = game.harness;

  // ---- First launch, empty data folder ----
  game.StartServices();
  game.StartEconomy();
  Player player(harness, game);
  ASSERT_FALSE(game.sessionEnd->HasSessionEndState());
  EXPECT_FALSE(player.Economy().HasActiveBranch());
  EXPECT_EQ(player.Money(), 10);
  auto first = player.Economy().GetNextBranch();
  ASSERT_EQ(first->Name(), "Tier1_Branch01");

  // A swipe over the branch not bought yet takes nothing.
  auto* unbought = engine::GameObject::Create("Unbought")->AddComponent<FakeBranchView>();
  first->BindVisualBranch(unbought, nullptr);
  unbought->Touch();
  EXPECT_EQ(player.Money(), 10);

  // Buy it by growing the tree, then swipe it until its level reaches the first milestone.
  player.GrowTree();
  EXPECT_TRUE(first->IsActive());
  harness.StepSeconds(3);
  const double beforeSwipe = player.Money();
  player.Swipe("Tier1_Branch01");
  EXPECT_EQ(player.Money(), beforeSwipe + 3) << "three 1 s cycles of 1, under the touch capacity of 5";
  player.PlayUntil([&] {
    if (first->UpgradeLevel() < 10 && player.Money() >= first->GetUpgradeCost()) player.BuyMax(*first);
    return first->MilestoneLevel() >= 1;
  });
  EXPECT_EQ(first->GetFruitsProducer().ProductionCapacity(), 2) << "the milestone opened a second fruit slot";

  // Grow through the first stage: the second branch completes it.
  int stageEvents = 0;
  player.Economy().OnUpgradeStage().Add([&](int stage) { stageEvents += stage == 1; });
  player.PlayUntil([&] { return player.Money() >= player.Economy().GetTreeUpgradeCost(); });
  player.GrowTree();
  EXPECT_EQ(stageEvents, 1);
  EXPECT_EQ(player.Economy().GetCurrentTier()->CurrentStage, 1);
  EXPECT_EQ(player.Economy().GetActiveBranches().size(), 2u);

  // Equip an overseer on the first tier; it collects while the game runs.
  game.overseers->AddOverseerToken(kOverseer, 1);
  game.overseers->OverseerTreeAllocation()->EquipOverseer(kOverseer, 0);
  const double beforeOverseer = player.Money();
  harness.StepSeconds(31);
  EXPECT_GT(player.Money(), beforeOverseer) << "the overseer took money without a swipe";

  // A last swipe of each branch restarts its fruit cycle, then the player quits.
  player.Swipe("Tier1_Branch01");
  player.Swipe("Tier1_Branch02");
  const Snapshot atQuit = Take(game);
  first.reset();
  const engine::DateTime quit = engine::UtcClock::Now();
  harness.Restart();
  game.Close();
  KorvixGames::ThreadingUtility::ResetForTests();

  // ---- Eight hours later ----
  const engine::DateTime resume = quit + engine::TimeSpan::FromHours(8);
  harness.AdvanceWallClock(resume - engine::UtcClock::Now());
  game.StartServices(resume);
  // The clocks come back as they were left (to the second they are stored with), before the
  // economy reads them.
  std::map<std::string, engine::DateTime> storedStarts;
  for (const auto& [id, times] : atQuit.clocks) {
    SCOPED_TRACE(id);
    const auto clock = game.timers->GetRealWorldClock(id);
    ASSERT_TRUE(clock.has_value());
    EXPECT_TRUE(SameSecond(clock->StartTime(), times.first));
    EXPECT_TRUE(SameSecond(clock->EndTime(), times.second));
    storedStarts[id] = clock->StartTime();
  }
  game.StartEconomy();
  Player back(harness, game);
  ASSERT_TRUE(game.sessionEnd->HasSessionEndState());
  EXPECT_EQ(player.Economy().GetTotalTimePassedOffline(), 8 * 3600);
  const Snapshot atReturn = Take(game);

  // Levels, the tree and the touch collector as left; the overseer still on its tier.
  EXPECT_EQ(atReturn.branches, atQuit.branches);
  EXPECT_EQ(atReturn.tree, atQuit.tree);
  EXPECT_EQ(atReturn.collectorLevel, atQuit.collectorLevel);
  const auto equipped = game.overseers->OverseerTreeAllocation()->GetEquippedOverseerAt(0);
  ASSERT_NE(equipped, nullptr);
  EXPECT_EQ(equipped->Id(), kOverseer);

  // Offline money, once: each branch's whole cycles since its last one before the quit stay on
  // the branch; the overseer took its share of the income of the hours away from that, capped
  // by what the branch held, and the wallet received exactly that share.
  const double proportion = equipped->MoneyCollectProportion();
  double overseerShare = 0;
  for (const auto& [name, stock] : atQuit.stocks) {
    SCOPED_TRACE(name);
    const double cycle = atQuit.cycles.at(name);
    const double span = (resume - storedStarts.at(name + "_Clock")).TotalSeconds();
    const double grown = atQuit.profits.at(name) * std::floor(static_cast<float>(span) / static_cast<float>(cycle));
    const double taken = std::min(proportion * atQuit.profits.at(name) / cycle * 8 * 3600, stock + grown);
    EXPECT_GT(grown, 0);
    EXPECT_NEAR(atReturn.stocks.at(name), stock + grown - taken, 1e-6 * (stock + grown));
    overseerShare += taken;
  }
  EXPECT_DOUBLE_EQ(game.collector->OfflineCollectedMoney(), overseerShare);
  EXPECT_NEAR(atReturn.balances.at("SC"), atQuit.balances.at("SC") + overseerShare, 1e-9 * overseerShare);

  // Offline fruit, once: the overseer made one collection per 30 s from each branch and credited
  // it; what stays on each branch is capped by its slots.
  const int collections = static_cast<int>(8 * 3600 / equipped->FruitCollectDelay());
  EXPECT_EQ(game.collector->OfflineCollectedFruits().at("Fruit_Apple"), 2 * collections);
  for (const auto& [key, balance] : atQuit.balances) {
    SCOPED_TRACE(key);
    if (key == "SC") continue;
    EXPECT_EQ(atReturn.balances.at(key), balance + (key == "Fruit_Apple" ? 2 * collections : 0));
  }
  for (const auto& [name, count] : atReturn.fruits) {
    EXPECT_EQ(count, back.BranchNamed(name)->GetFruitsProducer().ProductionCapacity()) << name << " is full";
  }

  // Nothing is paid twice: leaving and coming back at once adds no offline money or fruit.
  const Snapshot again = Take(game);
  const engine::DateTime secondQuit = engine::UtcClock::Now();
  harness.Restart();
  game.Close();
  KorvixGames::ThreadingUtility::ResetForTests();
  game.StartServices(secondQuit);
  game.StartEconomy();
  const Snapshot atSecondReturn = Take(game);
  EXPECT_EQ(atSecondReturn.balances, again.balances);
  for (const auto& [name, stock] : again.stocks) {
    // At most the one cycle that the whole seconds of a stored clock can add.
    EXPECT_GE(atSecondReturn.stocks.at(name), stock) << name;
    EXPECT_LE(atSecondReturn.stocks.at(name), stock + again.profits.at(name)) << name;
  }
  EXPECT_EQ(game.collector->OfflineCollectedMoney(), 0);

  harness.Restart();
  game.Close();
  EXPECT_EQ(BadNumbersInFile(game.DatabasePath()), std::vector<std::string>{});
}

}  // namespace
}  // namespace GameEconomy
