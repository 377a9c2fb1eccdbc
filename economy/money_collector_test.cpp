/*
 * Checks the touch collector's capacity, pricing, milestones, quest reports and saving against the
 * test world's database and a real event manager, with the wallet and the audio faked. The fixture
 * registers these services in the locator, makes collectors from rows, and the tests then read the
 * result from the collector, the wallet's balances, the captured actions or the stored row.
 * Collectors made from the same config share one saved row and one statistics entry, because both
 * are keyed by config.Name. After a world restart the services must be registered again before a
 * collector is used.
 */
#include "economy/money_collector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/i_audio_service.h"
#include "economy/economy_statistics.h"
#include "economy/economy_test_world.h"
#include "economy/upgrades_utils.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "quests/quest_act_type.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "storage/i_credits.h"

namespace GameEconomy {
namespace {

using Analytics::EconomyStatistics;
using Analytics::UpgradeBought;
using Analytics::UpgradeType;
using Plumvale2::Tree::test_support::EconomyTestWorld;
using Plumvale2::Utils::UpgradesUtils;

// An in-memory wallet that moves balances and raises no events. It checks no funds: a negative
// amount is simply added, which is how BuyMax pays, so the caller has to compare price and balance
// first.
class FakeWallet final : public KorvixGames::ICredits {
 public:
  CreditChanged& CreditChangedEvent() override { return changed; }
  std::vector<std::string> CreditKeys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : balances) keys.push_back(key);
    return keys;
  }
  double GetCreditValue(const std::string& name) const override {
    // find rather than operator[], so asking for an unknown currency gives 0 and adds no key to
    // CreditKeys.
    const auto found = balances.find(name);
    return found == balances.end() ? 0 : found->second;
  }
  void AddCredits(const std::string& name, double value, const std::string&) override { balances[name] += value; }
  void AddCredits(const KorvixGames::CreditAmounts& amounts, const std::string& placement) override {
    for (const auto& [name, value] : amounts) AddCredits(name, value, placement);
  }
  void SetCredits(const std::string& name, double value, const std::string&) override { balances[name] = value; }
  bool ExchangeCredits(const KorvixGames::CreditAmounts&, const KorvixGames::CreditAmounts&,
                       const std::string&) override {
    return false;
  }
  bool PlayerHasCredits(const KorvixGames::CreditAmounts&) const override { return false; }
  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  void SaveCredits() override { ++saves; }
  CreditsSaving& CreditsSavingEvent() override { return saving; }

  std::map<std::string, double> balances;
  CreditChanged changed;
  CreditsSaving saving;
  int saves = 0;
};

// Keeps one string per sound, with the flags appended to the name. An entry that equals the bare
// name therefore also proves that the sound was neither additive nor looping.
class FakeAudio final : public KxAudioService::IAudioService {
 public:
  void PlayAudio(const std::string& name, bool additively, bool loop) override {
    played.push_back(name + (additively ? " additive" : "") + (loop ? " loop" : ""));
  }
  std::vector<std::string> played;
};

// A plain copy of a quest event's values; the defaulted equality lets a test compare the whole
// list of actions at once.
struct QuestAction {
  std::string act, context, goal;
  double amount = 0;
  bool operator==(const QuestAction&) const = default;
};

class MoneyCollectorTest : public testing::Test {
 protected:
  // All members exist before this body runs, so the world is already up when the services are
  // registered and its launch cannot clear them.
  MoneyCollectorTest() {
    events->AddEventListener<Quests::Events::QuestActionEvent>([this](const Quests::Events::QuestActionEvent* e) {
      actions.push_back({e->Act->Act, e->Context->Context, e->Goal->Goal, e->Amount});
    });
    RegisterServices();
  }

  // The services start-up registers; the world's launch clears the locator.
  void RegisterServices() {
    ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(wallet);
    ServiceLocator::GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(audio);
  }

  // The row is built in memory and not written, so a level given here reaches the database only
  // when an upgrade saves it.
  std::unique_ptr<MoneyCollector> Make(int level = 0, int milestone = 0) {
    return Make(MoneyCollectorDRM{config.Name, level, milestone});
  }
  std::unique_ptr<MoneyCollector> Make(const MoneyCollectorDRM& row) {
    return std::make_unique<MoneyCollector>(row, config, milestones, nullptr, statistics);
  }

  // Reads the database and not the collector, so it shows what was really saved; empty when no row
  // has the current config.Name.
  std::optional<MoneyCollectorDRM> StoredRow() {
    return world.harness.Await(world.database->GetObjectOrDefault<MoneyCollectorDRM>("Id", config.Name));
  }

  // The statistics are nested by upgrade type and then by id; with no entry under Collect for the
  // current config.Name the result is empty.
  std::vector<UpgradeBought> RecordedUpgrades() const {
    for (const auto& [type, byId] : statistics->Upgrades())
      if (type == UpgradeType::Collect)
        for (const auto& [id, records] : byId)
          if (id == config.Name) return records;
    return {};
  }

  // The upgrade panel's touch purchase at quantity Max: it pays the price shown, if the balance
  // covers it, and then asks for the levels.
  void BuyMax(MoneyCollector& collector) {
    // The balance is read once, before paying, and the same figure sets both the price and the
    // levels. With 576 at level 0 the price is about 575.07; counting levels from the 0.93 left
    // over would grant none.
    const double money = wallet->GetCreditValue("SC");
    const double price = collector.GetMaxUpgradeCost(money);
    if (money < price) return;
    wallet->AddCredits("SC", -price, "touch_collector_upgrade");
    collector.UpgradeTillMax(money);
  }

  EconomyTestWorld world;
  std::shared_ptr<FakeWallet> wallet = std::make_shared<FakeWallet>();
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
  std::shared_ptr<EconomyStatistics> statistics = std::make_shared<EconomyStatistics>([] { return 1; });
  // Base capacity 5, first level 100, each further level 1.07 times the one before: 100, 107,
  // 114.49 and so on.
  Plumvale2::Tree::MoneyCollectorConfig config{"TouchCollector", 5, 100, 1.07};
  std::vector<int> milestones = {10, 25, 50, 100};
  std::vector<QuestAction> actions;
};

TEST_F(MoneyCollectorTest, ATouchTakesBaseTimesLevelPlusOneTimesTenPerMilestoneTimesTheRainBonus) {
  struct Case {
    double base;
    int level, milestone, bonus;
    double withoutBonus, withBonus;
  };
  // First row: 5 x (9 + 1) x 10 for one milestone = 500. Last row: 2.5 x (3 + 1) x 100 for two
  // milestones = 1000, doubled by the bonus.
  const std::vector<Case> cases = {
      {5, 9, 1, 1, 500, 500},
      {5, 9, 1, 4, 500, 2000},  // during a rain of multiplier 4
      {5, 0, 0, 1, 5, 5},
      {2.5, 3, 2, 2, 1000, 2000},
  };
  for (const auto& c : cases) {
    config.BaseCollectValue = c.base;
    const auto collector = Make(c.level, c.milestone);
    collector->SetBonus(c.bonus);
    EXPECT_DOUBLE_EQ(collector->GetHandCapacityWithoutBonus(), c.withoutBonus) << c.level << "/" << c.milestone;
    EXPECT_DOUBLE_EQ(collector->GetHandCapacity(), c.withBonus) << c.level << "/" << c.milestone;
  }
  // Any level asked is priced at the current milestone.
  config.BaseCollectValue = 5;
  // Level 0 at milestone 1 gives 5 x 1 x 10 = 50, not the 5 it gave before the milestone.
  EXPECT_DOUBLE_EQ(Make(9, 1)->GetCapacityByLevel(0), 50);
}

TEST_F(MoneyCollectorTest, TheIncrementShownIsTheGainOfTheChosenQuantity) {
  const auto collector = Make(9, 1);  // capacity 500
  const double threeLevels = collector->GetUpgradeCostForN(3);
  const double fourLevels = collector->GetUpgradeCostForN(4);
  struct Case {
    UpgradeMultiplierState state;
    double balance, gain;
  };
  // At milestone 1 a level adds 5 x 10 = 50. Twenty-five levels would lead from 9 to 34, past the
  // threshold at 25, yet the gain shown is 25 x 50 = 1250: a milestone still to come is not
  // counted in. For Max, a balance halfway between the prices of three and four levels affords
  // three, so 150.
  const std::vector<Case> cases = {
      {UpgradeMultiplierState::Single, 0, 50},
      {UpgradeMultiplierState::Five, 0, 250},
      {UpgradeMultiplierState::Ten, 0, 500},
      {UpgradeMultiplierState::TwentyFive, 0, 1250},
      {UpgradeMultiplierState::Max, (threeLevels + fourLevels) / 2, 150},
      {UpgradeMultiplierState::Max, 0, 0},
  };
  for (const auto& c : cases) {
    // Only Max depends on the balance; the fixed quantities show their gain even with an empty
    // wallet.
    wallet->balances["SC"] = c.balance;
    EXPECT_DOUBLE_EQ(collector->GetCapacityIncrement(c.state), c.gain) << static_cast<int>(c.state);
  }
}

// Whatever the panel pays for, it gets exactly those levels, and a purchase it cannot pay for
// changes nothing.
TEST_F(MoneyCollectorTest, APurchaseGrantsExactlyTheLevelsPaidFor) {
  struct Case {
    const char* what;
    int level;
    double money;  // < 0: the exact price of one level
    int levels;
  };
  // From level 0 five levels cost 100 + 107 + 114.49 + 122.50 + 131.08, about 575.07, so 576 buys
  // five and 575 only four.
  const std::vector<Case> cases = {
      {"the exact price of one level", 1, -1, 1},
      {"money for five levels", 0, 576, 5},
      {"money for four levels", 0, 575, 4},
      {"just short of one level", 0, 99, 0},
      {"no money", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto collector = Make(c.level);
    // The exact price comes from the collector itself, so the test meets the very value at which
    // rounding decides.
    const double money = c.money < 0 ? collector->GetUpgradeCost() : c.money;
    if (c.money < 0) {
      // The single-precision count falls one short here, while the price charged is one level.
      ASSERT_EQ(collector->CalculateMaxUpgrades(money), 0) << c.what;
    }
    wallet->balances["SC"] = money;
    // The list of actions grows across the cases, so each case compares with its size before the
    // purchase.
    const auto actionsBefore = actions.size();

    BuyMax(*collector);

    EXPECT_EQ(collector->UpgradeLevel() - c.level, c.levels) << c.what;
    const double paid = money - wallet->GetCreditValue("SC");
    const double priceOfLevels =
        c.levels == 0 ? 0 : UpgradesUtils::GetUpgradeCostMultiple(config.UpgradeCoefficient, c.level, config.BaseCost,
                                                                   c.levels);
    EXPECT_DOUBLE_EQ(paid, priceOfLevels) << c.what;
    // One purchase sends one action, however many levels it grants.
    EXPECT_EQ(actions.size() - actionsBefore, c.levels > 0 ? 1u : 0u) << c.what;
  }

  // Counts that buy nothing grant nothing, record nothing and write nothing.
  config.Name = "UntouchedCollector";
  // The purchases above left a row and records under the old name; under the new one, whatever is
  // found can only come from the calls below.
  const auto collector = Make(3);
  const auto actionsBefore = actions.size();
  collector->UpgradeItem(0);
  collector->UpgradeItem(-2);
  // Half the price of one level affords none, so this is the zero count reached through the
  // balance.
  collector->UpgradeTillMax(collector->GetUpgradeCost() / 2);
  EXPECT_EQ(collector->UpgradeLevel(), 3);
  EXPECT_TRUE(RecordedUpgrades().empty());
  EXPECT_FALSE(StoredRow().has_value());
  EXPECT_EQ(actions.size(), actionsBefore);
}

TEST_F(MoneyCollectorTest, AnUpgradeIsRecordedReportedToTheQuestsAndSaved) {
  const auto collector = Make(3);
  collector->SetTreeTier(2);

  collector->UpgradeItem(4);

  // 3 and 7 are the levels before and after the upgrade, 2 is the tier set above.
  EXPECT_EQ(RecordedUpgrades(), (std::vector<UpgradeBought>{{UpgradeType::Branch, config.Name, "SC", 3, 7, 2}}));
  // The amount reported is the level reached, 7, not the 4 levels bought.
  EXPECT_EQ(actions, (std::vector<QuestAction>{{"Upgrade", "Touch", "UpgradeTouch", 7}}));
  const auto stored = StoredRow();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->UpgradeLevel, 7);
  EXPECT_EQ(stored->MilestoneLevel, 0);
}

TEST_F(MoneyCollectorTest, EachMilestoneMultipliesTheCapacityByTenWithSoundAndEvent) {
  const auto collector = Make();
  int gained = 0;
  collector->OnMilestoneGained().Add([&gained] { ++gained; });
  struct Step {
    int levels;
    int level, milestone, milestonesGained;
    double capacity;
  };
  // Thresholds 10, 25, 50, 100: landing exactly on a later threshold stops there, and it counts
  // at the next upgrade; the last threshold is never passed.
  const std::vector<Step> steps = {
      {9, 9, 0, 0, 50},  {1, 10, 1, 1, 550},   {40, 50, 2, 2, 25500},
      {1, 51, 3, 3, 260000}, {100, 151, 3, 3, 760000},
  };
  for (const auto& s : steps) {
    // One collector goes through all the steps, so levels, milestones and event counts are running
    // totals.
    collector->UpgradeItem(s.levels);
    EXPECT_EQ(collector->UpgradeLevel(), s.level);
    EXPECT_EQ(collector->MilestoneLevel(), s.milestone) << s.level;
    EXPECT_EQ(gained, s.milestonesGained) << s.level;
    EXPECT_EQ(audio->played.size(), static_cast<std::size_t>(s.milestonesGained)) << s.level;
    // At level 50 the capacity is 5 x 51 x 100 = 25500; one more level counts the threshold at 50
    // as well, which gives 5 x 52 x 1000 = 260000.
    EXPECT_DOUBLE_EQ(collector->GetHandCapacityWithoutBonus(), s.capacity) << s.level;
  }
  EXPECT_EQ(audio->played.front(), "sfx_upgrade_milestone");
}

TEST_F(MoneyCollectorTest, LevelAndMilestoneComeBackAfterARelaunch) {
  // The collector is gone after this statement, so the checks below can rest only on what it
  // saved.
  Make()->UpgradeItem(12);  // passes the first threshold
  world.Restart();
  RegisterServices();

  const auto stored = StoredRow();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->UpgradeLevel, 12);
  EXPECT_EQ(stored->MilestoneLevel, 1);
  // The new collector takes its milestone from the row, so 5 x 13 x 10 = 650 holds without another
  // upgrade.
  const auto collector = Make(*stored);
  EXPECT_EQ(collector->UpgradeLevel(), 12);
  EXPECT_EQ(collector->MilestoneLevel(), 1);
  EXPECT_DOUBLE_EQ(collector->GetHandCapacityWithoutBonus(), 650);
}

}  // namespace
}  // namespace GameEconomy
