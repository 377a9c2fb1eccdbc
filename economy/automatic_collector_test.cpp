#include "economy/automatic_collector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/economy_test_world.h"
#include "economy/fruits_producer.h"
#include "economy/game_state_on_closing.h"
#include "economy/i_game_economy_controller.h"
#include "economy/tree_tier.h"
#include "engine/log_capture.h"
#include "engine/number_text.h"
#include "engine/time_span.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_info.h"
#include "overseers/overseer_tree_allocation.h"
#include "storage/persistent_data.h"

// The game namespaces this file names most, by their short names (docs/architecture.md).
namespace Overseers = Plumvale2::OverseerService;
namespace Tree = Plumvale2::Tree;
namespace OffGameTimer = Plumvale2::OffGameTimer;

namespace GameEconomy {
namespace {

using Overseers::IOverseerCollection;
using Overseers::IOverseerLevelUpService;
using Overseers::IOverseerTreeAllocation;
using Overseers::OverseerConfig;
using Overseers::OverseerDAO;
using Overseers::OverseerInfo;
using Overseers::OverseerTreeAllocation;
using Overseers::OverseerLevelUp::OverseerLevelData;
using Overseers::OverseerLevelUp::OverseersProgressionConfig;
using Tree::Branch;
using Tree::FruitsProducer;
using plumtest::EconomyTestWorld;
using plumtest::MakeBranchConfig;

// ---- Overseers: the real tier allocation over a collection and a level-up of the test's own.

class FakeCollection final : public IOverseerCollection {
 public:
  std::shared_ptr<OverseerInfo> operator[](const std::string& id) const override {
    const auto found = overseers.find(id);
    return found == overseers.end() ? nullptr : found->second;
  }
  std::size_t Count() const override { return overseers.size(); }
  Map::const_iterator begin() const override { return overseers.begin(); }
  Map::const_iterator end() const override { return overseers.end(); }
  Map overseers;
};

class FakeLevelUp final : public IOverseerLevelUpService {
 public:
  explicit FakeLevelUp(std::shared_ptr<FakeCollection> collection) : collection(std::move(collection)) {}
  LeveledUpEvent& OnOverseerLeveledUp() override { return leveledUp; }
  bool CanLevelUp(const std::string& id) const override {
    const auto overseer = (*collection)[id];
    return overseer && overseer->Level() < overseer->MaxLevel();
  }
  // As the service does: the row, the overseer's Updated, then the event.
  bool LevelUp(const std::string& id) override {
    if (!CanLevelUp(id)) return false;
    auto& overseer = *(*collection)[id];
    ++overseer.GetDAO().Level;
    overseer.NotifyValuesUpdated();
    leveledUp.Invoke(id);
    return true;
  }
  std::shared_ptr<FakeCollection> collection;
  LeveledUpEvent leveledUp;
};

class FakeOverseerService final : public Overseers::IOverseerService {
 public:
  UnlockedEvent& OnOverseerUnlocked() override { return unlocked; }
  std::shared_ptr<IOverseerCollection> OverseerCollection() const override { return collection; }
  std::shared_ptr<IOverseerTreeAllocation> OverseerTreeAllocation() const override { return allocation; }
  std::shared_ptr<IOverseerLevelUpService> OverseerLevelUpService() const override { return levelUp; }
  std::shared_ptr<Overseers::OverseerAnalytics> OverseerAnalytics() const override {
    return nullptr;
  }
  void AddOverseerToken(const std::string&, int) override {}
  void RemoveOverseerToken(const std::string&, int) override {}

  std::shared_ptr<FakeCollection> collection = std::make_shared<FakeCollection>();
  std::shared_ptr<IOverseerTreeAllocation> allocation;
  std::shared_ptr<FakeLevelUp> levelUp = std::make_shared<FakeLevelUp>(collection);
  UnlockedEvent unlocked;
};

// One row per level: (money proportion, seconds between fruit collections).
struct LevelValues {
  double proportion;
  double fruitDelay;
};

// ---- The economy: active tiers of real branches; money and fruit go to a wallet of its own.

class FakeEconomy final : public IGameEconomyController {
 public:
  explicit FakeEconomy(std::shared_ptr<OffGameTimer::IGameStateOnClosing> record)
      : record(std::move(record)) {}

  TierList GetActiveTiers() const override {
    TierList list;
    for (std::size_t i = 0; i < tiers.size(); ++i)
      list.push_back(std::make_shared<Tree::TreeTier>(
          Tree::TierConfig{}, TierDRM{}, std::vector<Tree::TierStage>{}, i == 0));
    return list;
  }
  BranchList GetTierActiveBranches(int tierIndex) const override {
    if (tierIndex < 0 || tierIndex >= static_cast<int>(tiers.size()))
      throw std::out_of_range("FakeEconomy: tier " + std::to_string(tierIndex));
    return tiers[static_cast<std::size_t>(tierIndex)];
  }
  // The seconds as the record reads them, not clamped, so a device clock set back shows.
  int GetTotalTimePassedOffline() const override {
    return static_cast<int>(
        engine::RoundHalfEven(static_cast<float>(record->GetTimeOffline().TotalSeconds())));
  }
  int GetBranchTierId(const std::string& name) const override { return branchTiers.at(name); }
  void ProcessMoneyCollected(double amount) override { wallet["SC"] += amount; }
  void CollectFruit(const std::string& fruitId, int amount) override { wallet[fruitId] += amount; }

  // Not used by the collector.
  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  void Reset() override {}
  double GetLastActiveBranchProfit() override { return 0; }
  double GetLastActiveBranchProfitPerTier(int) override { return 0; }
  std::shared_ptr<Tree::TreeTier> GetCurrentTier() const override { return nullptr; }
  int GetCurrentTierIndex() const override { return static_cast<int>(tiers.size()) - 1; }
  void UpgradeTree() override {}
  int GetRankToUnlockNextBranch() const override { return 0; }
  bool GetTreeUpgradeUnlockState() const override { return true; }
  double GetTreeUpgradeCost() const override { return 0; }
  BranchList GetActiveBranches() const override { return {}; }
  bool HasActiveBranch() const override { return false; }
  std::shared_ptr<Tree::MotherTree> MotherTree() const override { return nullptr; }
  void SetMotherTree(std::shared_ptr<Tree::MotherTree>) override {}
  engine::Event<>& OnUpgradeTree() override { return noArgs; }
  std::function<void()>& OnUpgradeTreeFinished() override { return finished; }
  engine::Event<double>& OnChangeCashValue() override { return cash; }
  std::shared_ptr<Branch> GetNextBranch() const override { return nullptr; }
  engine::Event<>& OnUpgradeTier() override { return noArgs; }
  engine::Event<int>& OnUpgradeStage() override { return stage; }
  std::shared_ptr<IUpgradable> TouchCollectController() const override { return nullptr; }
  std::shared_ptr<Analytics::EconomyAnalytics> Analytics() const override { return nullptr; }
  std::shared_ptr<Analytics::EconomyStatistics> Statistics() const override { return nullptr; }
  Plumvale2::PowerRain::PowerRainController* PowerRainController() const override { return nullptr; }
  double GetTotalOfflineProfit() override { return 0; }
  void ProcessOfflineReward() override {}
  void DoubleManagerOfflineGains() override {}
  void ProcessCollectorUpgrade(double) override {}
  double GetBirdSoftCurrencyReward(int, int) override { return 0; }
  void ProcessBirdSoftCurrencyReward(int, int) override {}
  void ProcessBirdHardCurrencyReward(double) override {}
  void SendUpgradesAnalytics() override {}
  const OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override { return nullptr; }

  std::vector<BranchList> tiers;
  std::map<std::string, int> branchTiers;
  std::map<std::string, double> wallet;
  std::shared_ptr<OffGameTimer::IGameStateOnClosing> record;

 private:
  engine::Event<> noArgs;
  engine::Event<double> cash;
  engine::Event<int> stage;
  std::function<void()> finished;
};

// A branch for the tests: level 1, `profit` per `cycle` seconds, its fruit growing every
// `fruitTime` seconds up to `fruitCapacity`.
struct BranchSetup {
  std::string name;
  int tier = 0;
  double stock = 0;
  int fruits = 0;
  int cycle = 10;
  double profit = 100;
  float fruitTime = 1000;
  int fruitCapacity = 10;
  std::string fruitId = "";  // empty: "Fruit_<name>"
};

// Start-up's pieces around the collector: the database, timers and session-end record of the
// economy test world, an overseer service with the real tier allocation, and the economy.
class AutomaticCollectorTest : public testing::Test {
 protected:
  AutomaticCollectorTest() { OpenSession(); }

  // As start-up does after a launch: the overseers with the allocation `equipped` (restored
  // without events), then the collector, then the economy.
  void OpenSession(std::map<int, std::string> equipped = {}) {
    store = world.harness.Await(KorvixGames::PersistentData::Create(world.provider));
    overseers = std::make_shared<FakeOverseerService>();
    for (const auto& [id, setup] : overseerSetups) AddToCollection(id, setup);
    overseers->allocation =
        std::make_shared<OverseerTreeAllocation>(overseers->collection, nullptr, store, std::move(equipped));
    ServiceLocator::GameServices::RegisterService<Overseers::IOverseerService>(overseers);
    collector = std::make_shared<AutomaticCollector>();
    economy = std::make_shared<FakeEconomy>(
        ServiceLocator::GameServices::GetService<OffGameTimer::IGameStateOnClosing>());
    ServiceLocator::GameServices::RegisterService<IGameEconomyController>(economy);
  }

  struct OverseerSetup {
    bool money, fruit;
    std::vector<LevelValues> levels;
  };
  // An unlocked overseer at level 1, kept for later sessions.
  void AddOverseer(const std::string& id, bool money, bool fruit, std::vector<LevelValues> levels) {
    overseerSetups[id] = {money, fruit, std::move(levels)};
    AddToCollection(id, overseerSetups[id]);
  }
  void AddToCollection(const std::string& id, const OverseerSetup& setup) {
    auto table = std::make_shared<OverseersProgressionConfig>();
    for (std::size_t i = 0; i < setup.levels.size(); ++i) {
      OverseerLevelData row;
      row.Level = static_cast<int>(i) + 1;
      row.AutoMoneyCollect = setup.levels[i].proportion;
      row.SecondsBetweenFruitCollection = setup.levels[i].fruitDelay;
      row.MoneyBoost = 1;
      table->LevelUpData.push_back(row);
    }
    auto config = std::make_shared<OverseerConfig>();
    config->Id = id;
    config->HasAutoMoneyCollector = setup.money;
    config->HasAutoFruitCollector = setup.fruit;
    config->MaxLevel = static_cast<int>(setup.levels.size());
    config->ProgressionConfig = table;
    overseers->collection->overseers[id] = std::make_shared<OverseerInfo>(OverseerDAO{id, true, 0, 1, nullptr}, config);
  }

  // The branch as the economy's loader builds it (its offline count runs in the constructor);
  // the fruit it drops is credited to the economy's wallet, as the economy does.
  std::shared_ptr<Branch> AddBranch(const BranchSetup& setup) {
    // The milestone opens the whole fruit capacity; the base profit makes up for its doubling.
    const int milestone = setup.fruitCapacity - 1;
    auto config = std::const_pointer_cast<Tree::BranchConfig>(MakeBranchConfig(
        setup.name, setup.cycle, setup.profit / std::ldexp(1.0, milestone), setup.fruitTime, setup.fruitCapacity));
    if (!setup.fruitId.empty()) {
      auto fruit = std::make_shared<Tree::BranchProductConfig>(*config->ProductConfig);
      fruit->ProductId = setup.fruitId;
      config->ProductConfig = fruit;
    }
    if (economy->tiers.size() <= static_cast<std::size_t>(setup.tier))
      economy->tiers.resize(static_cast<std::size_t>(setup.tier) + 1);
    economy->branchTiers[setup.name] = setup.tier;
    const FruitProducerDRM fruitRow{setup.name + "_" + config->ProductConfig->ProductId, setup.fruitCapacity,
                                    setup.fruits};
    auto producer = std::make_shared<FruitsProducer>(
        setup.name, config->ProductConfig, fruitRow, setup.fruitCapacity,
        [weak = std::weak_ptr<AutomaticCollector>(collector)](int produced, const std::string& fruitId,
                                                             const std::string& branchName) {
          const auto owner = weak.lock();
          return owner ? owner->CollectOfflineFruits(produced, fruitId, branchName) : produced;
        });
    producer->OnCollectProduct().Add(
        [wallet = &economy->wallet](const std::string& fruitId, int amount) { (*wallet)[fruitId] += amount; });
    const BranchDRM row{setup.name, true, static_cast<float>(setup.cycle), milestone, 1, setup.stock};
    auto branch = std::make_shared<Branch>(config, row, std::vector<int>{100, 200}, producer,
                                           std::vector<std::shared_ptr<Tree::IBranchBonusProvider>>{});
    economy->tiers[static_cast<std::size_t>(setup.tier)].push_back(branch);
    return branch;
  }

  IOverseerTreeAllocation& Allocation() { return *overseers->allocation; }
  int OfflineFruit(const std::string& fruitId) const {
    const auto& totals = collector->OfflineCollectedFruits();
    const auto found = totals.find(fruitId);
    return found == totals.end() ? 0 : found->second;
  }
  double Wallet(const std::string& credit) { return economy->wallet[credit]; }
  void StartAllTiers() {
    for (int tier = 0; tier < static_cast<int>(economy->tiers.size()); ++tier) {
      collector->StartTierAutomaticCollector(tier);
      collector->StartTierFruitAutomaticCollector(tier);
    }
  }
  // The session-end record of a game closed for `offlineSeconds` until now.
  void ClosedFor(double offlineSeconds) {
    const engine::DateTime now = engine::UtcClock::Now();
    world.sessionEnd->Set(now.AddSeconds(-offlineSeconds), now);
  }

  EconomyTestWorld world;
  std::map<std::string, OverseerSetup> overseerSetups;
  std::shared_ptr<KorvixGames::PersistentData> store;
  std::shared_ptr<FakeOverseerService> overseers;
  std::shared_ptr<AutomaticCollector> collector;
  std::shared_ptr<FakeEconomy> economy;
};

TEST_F(AutomaticCollectorTest, EachSecondAMoneyOverseerTakesItsShareOfItsTiersIncome) {
  AddOverseer("Money", true, false, {{0.5, 30}});
  AddOverseer("Fruit", false, true, {{0.5, 30}});
  // Profit 100 per 10 s cycle: at proportion 0.5 each tick takes 5, never more than the stock.
  const auto moneyTier = AddBranch({.name = "A", .tier = 0, .stock = 12});
  const auto emptyTier = AddBranch({.name = "B", .tier = 1, .stock = 12});
  const auto fruitTier = AddBranch({.name = "C", .tier = 2, .stock = 12});
  Allocation().EquipOverseer("Money", 0);
  Allocation().EquipOverseer("Fruit", 2);
  StartAllTiers();
  // A money entry on every unlocked tier, a fruit entry where an overseer sits.
  for (const char* id : {"automatic_collector_tier_0", "automatic_collector_tier_1", "automatic_collector_tier_2",
                         "fruits_automatic_collector_tier_0", "fruits_automatic_collector_tier_2"})
    EXPECT_NE(world.timers->GetTimerEntry(id), nullptr) << id;
  EXPECT_EQ(world.timers->GetTimerEntry("fruits_automatic_collector_tier_1"), nullptr);

  struct Check {
    double after;  // seconds since the timers started
    double moneyStock, collected;
  };
  const std::vector<Check> checks = {{0.9, 12, 0}, {1.1, 7, 5}, {2.1, 2, 10}, {3.1, 0, 12}, {4.1, 0, 12}};
  double elapsed = 0;
  for (const auto& c : checks) {
    world.harness.StepSeconds(c.after - elapsed);
    elapsed = c.after;
    EXPECT_DOUBLE_EQ(moneyTier->ProducedProfit(), c.moneyStock) << c.after;
    EXPECT_DOUBLE_EQ(Wallet("SC"), c.collected) << c.after;
    EXPECT_DOUBLE_EQ(emptyTier->ProducedProfit(), 12) << c.after;
    EXPECT_DOUBLE_EQ(fruitTier->ProducedProfit(), 12) << c.after;
  }
  // The ticks of the running game are not offline gains.
  EXPECT_EQ(collector->OfflineCollectedMoney(), 0);
}

TEST_F(AutomaticCollectorTest, TierIndexesOutsideTheUnlockedTiersStartNothingAndTickNothing) {
  AddOverseer("Fruit", false, true, {{0.5, 2}});
  AddBranch({.name = "A", .tier = 0, .stock = 12, .fruits = 5});
  engine::LogCapture log;
  for (int tier : {-1, 1, 7}) {
    collector->StartTierAutomaticCollector(tier);
    collector->StartTierFruitAutomaticCollector(tier);
    EXPECT_EQ(world.timers->GetTimerEntry(AutomaticCollector::MoneyTimerId(tier)), nullptr) << tier;
    EXPECT_EQ(world.timers->GetTimerEntry(AutomaticCollector::FruitTimerId(tier)), nullptr) << tier;
  }
  int refused = 0;
  for (const auto& entry : log.Entries())
    refused += entry.type == engine::LogType::Error && entry.message.find("AutomaticCollector") != std::string::npos;
  EXPECT_EQ(refused, 6);

  // An overseer on a tier that is still locked keeps its pace but collects nothing there (the
  // economy refuses the index).
  Allocation().EquipOverseer("Fruit", 3);
  ASSERT_NE(world.timers->GetTimerEntry(AutomaticCollector::FruitTimerId(3)), nullptr);
  world.harness.StepSeconds(4.2);
  EXPECT_TRUE(economy->wallet.empty());
}

// Fruit ticks only where the overseer collects fruit, every branch of the tier dropping one.
TEST_F(AutomaticCollectorTest, AFruitOverseerDropsAFruitOfEveryBranchOfItsTierAtItsPace) {
  AddOverseer("Fruit", false, true, {{0.5, 2}});
  AddOverseer("Money", true, false, {{0.5, 2}});
  const auto apple = AddBranch({.name = "Apple", .tier = 0, .fruits = 5});
  const auto pear = AddBranch({.name = "Pear", .tier = 0, .fruits = 5});
  const auto plum = AddBranch({.name = "Plum", .tier = 1, .fruits = 5});
  for (const auto& branch : {apple, pear, plum}) branch->BindVisualBranch(nullptr, nullptr);
  Allocation().EquipOverseer("Fruit", 0);
  Allocation().EquipOverseer("Money", 1);
  StartAllTiers();

  world.harness.StepSeconds(1.9);
  EXPECT_EQ(Wallet("Fruit_Apple"), 0);
  world.harness.StepSeconds(0.2);
  EXPECT_EQ(Wallet("Fruit_Apple"), 1);
  EXPECT_EQ(Wallet("Fruit_Pear"), 1);
  world.harness.StepSeconds(2);
  EXPECT_EQ(Wallet("Fruit_Apple"), 2);
  EXPECT_EQ(apple->GetFruitsProducer().ProducedAmount(), 3);
  EXPECT_EQ(Wallet("Fruit_Plum"), 0);
  EXPECT_EQ(plum->GetFruitsProducer().ProducedAmount(), 5);
}

// The fraction of the wait still to go on a tier is carried into every new delay there.
TEST_F(AutomaticCollectorTest, TheFruitPaceIsCarriedAcrossUnequipEquipReplaceAndLevelUp) {
  AddOverseer("A", false, true, {{0.1, 30}, {0.1, 15}});
  AddOverseer("B", false, true, {{0.1, 20}, {0.1, 10}});
  AddOverseer("C", false, true, {{0.1, 40}});
  const auto apple = AddBranch({.name = "Apple", .tier = 0, .fruits = 10});
  apple->BindVisualBranch(nullptr, nullptr);

  auto& levelUp = *overseers->levelUp;
  struct Step {
    const char* what;
    std::function<void()> action;
    double advance;
    int drops;  // fruit dropped so far, after the advance
    bool timerRuns = true;
  };
  const std::vector<Step> steps = {
      {"A equipped: a full 30 s", [&] { Allocation().EquipOverseer("A", 0); }, 18, 0},
      {"A unequipped with 12 s of 30 left", [&] { Allocation().RemoveEquippedOverseer(0); }, 100, 0, false},
      {"A levels up off the tree", [&] { levelUp.LevelUp("A"); }, 0, 0, false},
      {"B (20 s) equipped: 12/30 of 20 = 8 s", [&] { Allocation().EquipOverseer("B", 0); }, 7.9, 0},
      {"... its first fruit at 8 s", nullptr, 0.2, 1},
      {"then every 20 s: 15 s of 20 left", nullptr, 4.9, 1},
      {"B levels up to 10 s: 15/20 of 10 = 7.5 s", [&] { levelUp.LevelUp("B"); }, 7.3, 1},
      {"... its first fruit at 7.5 s", nullptr, 0.4, 2},
      {"then every 10 s: 6 s of 10 left", nullptr, 3.8, 2},
      {"C (40 s) replaces B: 6/10 of 40 = 24 s", [&] { Allocation().EquipOverseer("C", 0); }, 23.8, 2},
      {"... its first fruit at 24 s", nullptr, 0.4, 3},
  };
  for (const auto& s : steps) {
    if (s.action) s.action();
    if (s.advance > 0) world.harness.StepSeconds(s.advance);
    EXPECT_EQ(Wallet("Fruit_Apple"), s.drops) << s.what;
    EXPECT_EQ(world.timers->GetTimerEntry(AutomaticCollector::FruitTimerId(0)) != nullptr, s.timerRuns) << s.what;
  }
}

TEST_F(AutomaticCollectorTest, OfflineMoneyIsTheShareOfTheTimeClosedCappedByTheStock) {
  struct Case {
    const char* what;
    std::optional<double> offlineSeconds;  // none: no session-end record
    double stock;
    double taken;
  };
  // Proportion 0.5 of 100 per 10 s: 5 per second closed.
  const std::vector<Case> cases = {
      {"600 s wants 3000, capped at the stock", 600, 1200, 1200},
      {"600 s with stock to spare", 600, 5000, 3000},
      {"device clock set back 600 s", -600, 1200, 0},
      {"no session-end record", std::nullopt, 1200, 0},
  };
  AddOverseer("Money", true, false, {{0.5, 30}});
  AddOverseer("Fruit", false, true, {{0.5, 30}});
  int session = 0;
  for (const auto& c : cases) {
    if (c.offlineSeconds) {
      ClosedFor(*c.offlineSeconds);
    } else {
      world.sessionEnd->Clear();
    }
    collector.reset();
    OpenSession({{0, "Money"}, {1, "Fruit"}});
    const std::string suffix = std::to_string(session++);
    const auto money = AddBranch({.name = "M" + suffix, .tier = 0, .stock = c.stock});
    const auto fruit = AddBranch({.name = "F" + suffix, .tier = 1, .stock = c.stock});

    collector->CollectOfflineMoney();

    EXPECT_DOUBLE_EQ(Wallet("SC"), c.taken) << c.what;
    EXPECT_DOUBLE_EQ(collector->OfflineCollectedMoney(), c.taken) << c.what;
    EXPECT_DOUBLE_EQ(money->ProducedProfit(), c.stock - c.taken) << c.what;
    EXPECT_DOUBLE_EQ(fruit->ProducedProfit(), c.stock) << c.what;
  }
}

TEST_F(AutomaticCollectorTest, OfflineFruitIsOneCollectionPerDelayClosedOutOfWhatWasProduced) {
  AddOverseer("Fruit", false, true, {{0.5, 30}});
  AddOverseer("Money", true, false, {{0.5, 30}});
  collector.reset();
  OpenSession({{0, "Fruit"}, {1, "Money"}});
  economy->tiers.resize(3);
  economy->branchTiers = {{"OnFruitTier", 0}, {"OnMoneyTier", 1}, {"OnEmptyTier", 2}};
  struct Case {
    const char* what;
    const char* branch;
    std::optional<double> offlineSeconds;
    int produced;
    int credited, stays;
  };
  const std::vector<Case> cases = {
      {"100 s at 30 s: 3 of 7", "OnFruitTier", 100, 7, 3, 4},
      {"100 s at 30 s: all of 2", "OnFruitTier", 100, 2, 2, 0},
      {"less than one delay", "OnFruitTier", 20, 5, 0, 5},
      {"device clock set back", "OnFruitTier", -100, 7, 0, 7},
      {"no session-end record", "OnFruitTier", std::nullopt, 7, 0, 7},
      {"overseer without fruit collection", "OnMoneyTier", 100, 7, 0, 7},
      {"no overseer", "OnEmptyTier", 100, 7, 0, 7},
  };
  for (const auto& c : cases) {
    if (c.offlineSeconds) {
      ClosedFor(*c.offlineSeconds);
    } else {
      world.sessionEnd->Clear();
    }
    const double creditedBefore = Wallet("Fruit_X");
    const int totalBefore = OfflineFruit("Fruit_X");
    EXPECT_EQ(collector->CollectOfflineFruits(c.produced, "Fruit_X", c.branch), c.stays) << c.what;
    EXPECT_EQ(Wallet("Fruit_X") - creditedBefore, c.credited) << c.what;
    EXPECT_EQ(OfflineFruit("Fruit_X") - totalBefore, c.credited) << c.what;
  }
}

// The producer counts whole cycles since its clock's start, and a clock comes back with the
// start it was last written with, which can lie well before the quit (a producer that filled up
// stopped its clock, and a stopped clock is loaded again as last saved). The overseer takes only
// what was on the branch at the quit and what grew after it.
TEST_F(AutomaticCollectorTest, AnOverseerNeverCollectsFruitForTimeAlreadyPlayed) {
  struct Case {
    const char* what;
    double clockStartBeforeQuit, offlineSeconds;
    int saved;
    double delay;
    int credited, left;
  };
  const std::vector<Case> cases = {
      // 140 s of 20 s cycles = 7, of which none before the quit: 1 + 7 = 8, 4 collected, 4 capped to 3.
      {"clock started 10 s before the quit", 10, 130, 1, 30, 4, 3},
      // 300 s = 15 cycles, but 10 of them before the quit: 5 grew while closed, 10 wanted.
      {"clock came back with a start 200 s before the quit", 200, 100, 0, 10, 5, 3},
      {"the stock at the quit is collected too", 200, 100, 2, 10, 7, 3},
      {"device clock set back", 10, -100, 1, 10, 0, 1},
  };
  int session = 0;
  for (const auto& c : cases) {
    AddOverseer("Fruit" + std::to_string(session), false, true, {{0.5, c.delay}});
    collector.reset();
    OpenSession({{0, "Fruit" + std::to_string(session)}});
    const std::string name = "Apple" + std::to_string(session++);
    ClosedFor(c.offlineSeconds);
    const engine::DateTime start = world.sessionEnd->GetLastSessionStopTime().AddSeconds(-c.clockStartBeforeQuit);
    world.timers->CreateRealWorldClock(name + "_fruit_clock", start, start.AddSeconds(20));

    const auto branch = AddBranch({.name = name, .fruits = c.saved, .fruitTime = 20, .fruitCapacity = 3});

    EXPECT_EQ(Wallet("Fruit_" + name), c.credited) << c.what;
    EXPECT_EQ(branch->GetFruitsProducer().ProducedAmount(), c.left) << c.what;
  }
}

// What the managers' welcome-back popup shows and doubles: the offline gains of every tier,
// fruit summed by kind, untouched by the ticks of the running game.
TEST_F(AutomaticCollectorTest, TheWelcomeBackTotalsHoldTheOfflineGainsOnly) {
  AddOverseer("First", true, true, {{0.5, 30}});
  AddOverseer("Second", true, true, {{0.2, 30}});
  collector.reset();
  ClosedFor(100);
  OpenSession({{0, "First"}, {1, "Second"}});
  for (const auto& name : {"Plum1", "Plum2", "Pear"})
    world.timers->CreateRealWorldClock(std::string(name) + "_fruit_clock", world.sessionEnd->GetLastSessionStopTime(),
                                       world.sessionEnd->GetLastSessionStopTime().AddSeconds(10));
  // Each grew 10 fruit while closed; each overseer collects 3 per branch.
  AddBranch({.name = "Plum1", .tier = 0, .stock = 10000, .fruitTime = 10, .fruitId = "Fruit_Plum"});
  AddBranch({.name = "Plum2", .tier = 1, .stock = 10000, .fruitTime = 10, .fruitId = "Fruit_Plum"});
  AddBranch({.name = "Pear", .tier = 1, .stock = 10000, .fruitTime = 10});
  collector->CollectOfflineMoney();

  // Tier 0: 0.5 x 10 x 100 s; tier 1: 0.2 x 10 x 100 s on each of its two branches.
  const double offlineMoney = 500 + 200 + 200;
  const std::map<std::string, int> offlineFruit = {{"Fruit_Pear", 3}, {"Fruit_Plum", 6}};
  EXPECT_DOUBLE_EQ(collector->OfflineCollectedMoney(), offlineMoney);
  EXPECT_EQ(collector->OfflineCollectedFruits(), offlineFruit);

  for (const auto& tier : economy->tiers)
    for (const auto& branch : tier) branch->BindVisualBranch(nullptr, nullptr);
  StartAllTiers();
  world.harness.StepSeconds(31);
  EXPECT_GT(Wallet("SC"), offlineMoney);
  EXPECT_GT(Wallet("Fruit_Pear"), 3);
  EXPECT_DOUBLE_EQ(collector->OfflineCollectedMoney(), offlineMoney);
  EXPECT_EQ(collector->OfflineCollectedFruits(), offlineFruit);
}

// A relaunch on the same files: the session-end record written at the quit, the fruit clock
// and the rows stored in the last session, and the equipped overseer restored.
TEST_F(AutomaticCollectorTest, OfflineGainsAreCollectedAfterARelaunch) {
  auto record = std::make_shared<OffGameTimer::GameStateOnClosing>(store, world.relay, nullptr, nullptr);
  AddOverseer("Keeper", true, true, {{0.5, 10}});
  Allocation().EquipOverseer("Keeper", 0);
  const auto apple = AddBranch({.name = "Apple", .tier = 0, .fruitTime = 20, .fruitCapacity = 3});
  apple->BindVisualBranch(nullptr, nullptr);  // the fruit clock starts now
  world.harness.Await(world.database->InsertData(BranchDRM{"Apple", true, 10, 2, 1, 1000}));
  world.harness.StepSeconds(5);

  collector.reset();
  economy.reset();
  world.Restart();  // the quit writes the session-end record
  record.reset();
  world.harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(100));
  store = world.harness.Await(KorvixGames::PersistentData::Create(world.provider));
  record = std::make_shared<OffGameTimer::GameStateOnClosing>(store, world.relay, nullptr, nullptr);
  ServiceLocator::GameServices::RegisterService<OffGameTimer::IGameStateOnClosing>(record);
  ASSERT_TRUE(record->HasSessionEndState());
  OpenSession({{0, "Keeper"}});

  const auto stored = world.harness.Await(world.database->GetObjectOrDefault<BranchDRM>("Id", "Apple"));
  ASSERT_TRUE(stored.has_value());
  // About 105 s since the clock started, 5 of them played: 5 cycles grew while closed and 10
  // collections were due.
  const auto relaunched = AddBranch({.name = "Apple", .tier = 0, .stock = stored->ProducedProfit, .fruitTime = 20,
                                     .fruitCapacity = 3});
  collector->CollectOfflineMoney();

  EXPECT_EQ(Wallet("Fruit_Apple"), 5);
  EXPECT_EQ(collector->OfflineCollectedFruits(), (std::map<std::string, int>{{"Fruit_Apple", 5}}));
  // 0.5 x 10 per second closed, out of the stored 1000. The relaunch's own loading frames count
  // as closed too, but they are a fixed few, well under the half second that rounding keeps.
  const int closed = economy->GetTotalTimePassedOffline();
  ASSERT_EQ(closed, 100);
  EXPECT_DOUBLE_EQ(collector->OfflineCollectedMoney(), 5.0 * closed);
  EXPECT_DOUBLE_EQ(relaunched->ProducedProfit(), 1000 - 5.0 * closed);
}

}  // namespace
}  // namespace GameEconomy
