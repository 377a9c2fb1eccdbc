/*
 * Tests when the game's local notifications get scheduled, replaced, cancelled or withheld, and
 * what they say. The fixture registers doubles for localization, economy and overseers next to the
 * real store and notification service, then a test adds branches and overseers, calls Init with
 * the remote config double and moves a fake clock by stepping frames. Results are read from the
 * platform object that the notification service writes to, either as the whole pending list or by
 * notification id. Services a test needs at Init have to be registered first, because the
 * scheduler takes only the remote config as an argument.
 */
#include "services/notifications/game_local_notification_service.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/economy_test_world.h"
#include "economy/fruit_producer_drm.h"
#include "economy/fruits_producer.h"
#include "economy/i_game_economy_controller.h"
#include "economy/mother_tree.h"
#include "economy/tree_drm.h"
#include "economy/tree_tier.h"
#include "engine/json_fields.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "localization/i_localization.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_info.h"
#include "overseers/overseer_tree_allocation.h"
#include "platform/notifications/local_notification_platform.h"
#include "services/i_remote_config.h"
#include "services/notifications/local_notification_constants.h"
#include "services/notifications/notification_service.h"
#include "storage/persistent_data.h"

namespace Plumvale2::LocalNotification {
namespace {

namespace Overseers = Plumvale2::OverseerService;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ServiceLocator::GameServices;
using Service = GameLocalNotificationService;
using Entry = platform::LocalNotificationPlatform::Entry;

// ---- Doubles of what the scheduler reads.

class FakeRemoteConfig final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  // Reads the map at call time, so a test can change or erase an entry any time before Init.
  // Erasing the configuration key is how one test runs the scheduler without a configuration.
  std::string GetValue(const std::string& key) override {
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
  }
  std::string GetDefaultValue(const std::string&) override { return ""; }
  void LogError(const std::string& message) override { errors.push_back(message); }
  std::map<std::string, std::string> values;
  std::vector<std::string> errors;
};

class FakeLocalization final : public Localization::ILocalization {
 public:
  std::string CurrentLanguage() override { return "en"; }
  void SetCurrentLanguage(const std::string&) override {}
  std::vector<std::string> Languages() const override { return {"en"}; }
  LanguageChanged::View& OnLanguageChange() override { return changed; }
  void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>&) override {}
  // A key with no text comes back unchanged. Tests rely on this: the free gacha title is expected
  // to equal its own key because the fixture gives it no text.
  std::string Get(const std::string& key) override {
    const auto found = texts.find(key);
    return found == texts.end() ? key : found->second;
  }
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>&) override { return Get(key); }
  std::map<std::string, std::string> texts;
  LanguageChanged changed;
};

class FakeCollection final : public Overseers::IOverseerCollection {
 public:
  // Looks up without inserting, so asking for an unknown id yields null and leaves Count() and the
  // iteration range as they were.
  std::shared_ptr<Overseers::OverseerInfo> operator[](const std::string& id) const override {
    const auto found = overseers.find(id);
    return found == overseers.end() ? nullptr : found->second;
  }
  std::size_t Count() const override { return overseers.size(); }
  Map::const_iterator begin() const override { return overseers.begin(); }
  Map::const_iterator end() const override { return overseers.end(); }
  Map overseers;
};

class FakeLevelUp final : public Overseers::IOverseerLevelUpService {
 public:
  LeveledUpEvent& OnOverseerLeveledUp() override { return leveledUp; }
  bool CanLevelUp(const std::string&) const override { return true; }
  // Raises the event synchronously and leaves the overseer's level untouched. A test calls it
  // purely to make the scheduler react to a level-up.
  bool LevelUp(const std::string& id) override {
    leveledUp.Invoke(id);
    return true;
  }
  LeveledUpEvent leveledUp;
};

class FakeOverseerService final : public Overseers::IOverseerService {
 public:
  UnlockedEvent& OnOverseerUnlocked() override { return unlocked; }
  std::shared_ptr<Overseers::IOverseerCollection> OverseerCollection() const override { return collection; }
  std::shared_ptr<Overseers::IOverseerTreeAllocation> OverseerTreeAllocation() const override { return allocation; }
  std::shared_ptr<Overseers::IOverseerLevelUpService> OverseerLevelUpService() const override { return levelUp; }
  std::shared_ptr<Overseers::OverseerAnalytics> OverseerAnalytics() const override { return nullptr; }
  void AddOverseerToken(const std::string&, int) override {}
  void RemoveOverseerToken(const std::string&, int) override {}

  std::shared_ptr<FakeCollection> collection = std::make_shared<FakeCollection>();
  // Null until the fixture's RegisterOverseers builds it, so a test must call that before it
  // equips anybody.
  std::shared_ptr<Overseers::IOverseerTreeAllocation> allocation;
  std::shared_ptr<FakeLevelUp> levelUp = std::make_shared<FakeLevelUp>();
  UnlockedEvent unlocked;
};

// Unlocked tiers of real branches; loaded (a tree) once `loaded` is set.
class FakeEconomy final : public ::GameEconomy::IGameEconomyController {
 public:
  // Throws for a tier outside the list instead of returning no branches, so a caller that runs
  // past the unlocked tiers fails the test loudly. With two tiers, 0 and 1 are valid and 2 throws.
  BranchList GetTierActiveBranches(int tierIndex) const override {
    if (tierIndex < 0 || tierIndex >= static_cast<int>(tiers.size()))
      throw std::out_of_range("FakeEconomy: tier " + std::to_string(tierIndex));
    return tiers[static_cast<std::size_t>(tierIndex)];
  }
  // The size is cast to int before the subtraction, so an economy without tiers reports -1 rather
  // than a wrapped unsigned number. Two tiers give index 1.
  int GetCurrentTierIndex() const override { return static_cast<int>(tiers.size()) - 1; }
  // Null stands for an economy that is still loading. The test of the delayed first pass clears
  // `loaded` and sets it again to see the income notification wait for it.
  std::shared_ptr<Tree::MotherTree> MotherTree() const override { return loaded ? tree : nullptr; }

  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  void Reset() override {}
  double GetLastActiveBranchProfit() override { return 0; }
  double GetLastActiveBranchProfitPerTier(int) override { return 0; }
  TierList GetActiveTiers() const override { return {}; }
  std::shared_ptr<Tree::TreeTier> GetCurrentTier() const override { return nullptr; }
  void UpgradeTree() override {}
  int GetRankToUnlockNextBranch() const override { return 0; }
  bool GetTreeUpgradeUnlockState() const override { return true; }
  double GetTreeUpgradeCost() const override { return 0; }
  BranchList GetActiveBranches() const override { return {}; }
  bool HasActiveBranch() const override { return false; }
  void SetMotherTree(std::shared_ptr<Tree::MotherTree>) override {}
  engine::Event<>& OnUpgradeTree() override { return noArgs; }
  std::function<void()>& OnUpgradeTreeFinished() override { return finished; }
  engine::Event<double>& OnChangeCashValue() override { return cash; }
  std::shared_ptr<Tree::Branch> GetNextBranch() const override { return nullptr; }
  engine::Event<>& OnUpgradeTier() override { return noArgs; }
  engine::Event<int>& OnUpgradeStage() override { return stage; }
  std::shared_ptr<::GameEconomy::IUpgradable> TouchCollectController() const override { return nullptr; }
  std::shared_ptr<::GameEconomy::Analytics::EconomyAnalytics> Analytics() const override { return nullptr; }
  std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> Statistics() const override { return nullptr; }
  PowerRain::PowerRainController* PowerRainController() const override { return nullptr; }
  double GetTotalOfflineProfit() override { return 0; }
  int GetTotalTimePassedOffline() const override { return 0; }
  void ProcessOfflineReward() override {}
  void DoubleManagerOfflineGains() override {}
  void ProcessCollectorUpgrade(double) override {}
  void ProcessMoneyCollected(double) override {}
  double GetBirdSoftCurrencyReward(int, int) override { return 0; }
  void ProcessBirdSoftCurrencyReward(int, int) override {}
  void ProcessBirdHardCurrencyReward(double) override {}
  int GetBranchTierId(const std::string&) const override { return 0; }
  void CollectFruit(const std::string&, int) override {}
  void SendUpgradesAnalytics() override {}
  const OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override { return nullptr; }

  std::vector<BranchList> tiers;
  bool loaded = true;
  // Built once with a single tier that has no stages, just so that there is a tree to return. The
  // branches that earn money come from `tiers` above, not from this tree, so the two need not
  // match.
  std::shared_ptr<Tree::MotherTree> tree = std::make_shared<Tree::MotherTree>(
      ::GameEconomy::TreeDRM{"Tree", 0},
      std::vector<std::shared_ptr<Tree::TreeTier>>{std::make_shared<Tree::TreeTier>(
          Tree::TierConfig{}, ::GameEconomy::TierDRM{}, std::vector<Tree::TierStage>{}, true)});

 private:
  engine::Event<> noArgs;
  engine::Event<double> cash;
  engine::Event<int> stage;
  std::function<void()> finished;
};

// The shipped default of "local-notification-configs".
std::string ShippedConfigs() {
  // The configuration is an object inside the defaults file, while remote config hands out
  // strings, hence the dump() back to text. A file that holds no such key makes at() throw.
  const auto defaults = engine::Resources::LoadJson("RemoteConfig/NotificationsRemoteConfig");
  return defaults ? defaults->at(Service::kRemoteConfigKey).dump() : "";
}

// ---- The scheduler over the real notification service and platform stand-in, with the
// overseers' real tier allocation, on the fake clock.
class GameLocalNotificationServiceTest : public ::testing::Test {
 protected:
  // Prepares what the tests share but does not call Init or register the overseer service. Each
  // test does so itself, after it has set up the values it wants the scheduler to find.
  GameLocalNotificationServiceTest() {
    // The scheduler is driven through static calls, so its state would otherwise carry over from
    // one test to the next in the same process.
    Service::ResetForTests();
    // Creation is asynchronous. Await drives the harness until the store exists, which has to
    // happen before it can be registered on the next line.
    store = harness().Await(KorvixGames::PersistentData::Create(world.provider));
    GameServices::RegisterService<KorvixGames::IPersistentData>(store);
    // The fixture keeps its own pointer to the platform object given to the notification service,
    // so tests can inspect exactly what was scheduled there.
    platform = std::make_shared<platform::LocalNotificationPlatform>();
    GameServices::RegisterService<Notifications::INotificationService>(std::make_shared<Notifications::NotificationService>(
        LocalNotificationConstants::NOTIFICATION_ID, LocalNotificationConstants::NOTIFICATION_NAME,
        LocalNotificationConstants::NOTIFICATION_DESCRIPTION, platform));
    // Only the manager notification and two overseer names have real texts. In the description,
    // {0} takes the overseer's name and {1} the amount; the dollar sign belongs to the text
    // itself.
    localization->texts = {{"notification_manager_title", "Your manager kept working"},
                           {"notification_manager_description", "{0} has gathered ${1} for you."},
                           {"name_ada", "Ada"},
                           {"name_bo", "Bo"}};
    GameServices::RegisterService<Localization::ILocalization>(localization);
    GameServices::RegisterService<::GameEconomy::IGameEconomyController>(economy);
    // The gacha delay is in seconds: with 3600, a draw taken 10 minutes ago makes the notification
    // due in 50 minutes.
    remote->values = {{Service::kRemoteConfigKey, ShippedConfigs()}, {Service::kFreeGachaDelayKey, "3600"}};
  }
  // A destructor body runs before the members are destroyed, so the scheduler is reset while the
  // world, the store and the doubles still exist.
  ~GameLocalNotificationServiceTest() override { Service::ResetForTests(); }

  engine::TestHarness& harness() { return world.harness; }

  // A money branch of `profit` per `cycle` seconds on `tier`.
  void AddBranch(int tier, const std::string& name, int cycle, double profit) {
    const auto config = plumtest::MakeBranchConfig(name, cycle, profit);
    auto producer = std::make_shared<Tree::FruitsProducer>(
        name, config->ProductConfig, ::GameEconomy::FruitProducerDRM{name + "_Fruit", 0, 0}, 3);
    // Grows the list just far enough for the tier and never shrinks it. Adding to tier 1 when only
    // tier 0 exists makes the size 2, which also raises the current tier index to 1. A skipped
    // tier would be left with no branches.
    if (economy->tiers.size() <= static_cast<std::size_t>(tier)) economy->tiers.resize(static_cast<std::size_t>(tier) + 1);
    economy->tiers[static_cast<std::size_t>(tier)].push_back(std::make_shared<Tree::Branch>(
        config, ::GameEconomy::BranchDRM{name, true, static_cast<float>(cycle), 0, 1, 0}, std::vector<int>{100},
        producer, std::vector<std::shared_ptr<Tree::IBranchBonusProvider>>{}));
  }

  // An unlocked overseer at level 1 named by the key "name_<id>".
  void AddOverseer(const std::string& id, bool collectsMoney, double autoMoneyCollect, double moneyBoost = 1) {
    // The progression table gets one row, for level 1, and the maximum level below is 1 as well,
    // so the rates passed in are the only ones this overseer can have.
    auto table = std::make_shared<Overseers::OverseerLevelUp::OverseersProgressionConfig>();
    Overseers::OverseerLevelUp::OverseerLevelData row;
    row.Level = 1;
    row.AutoMoneyCollect = autoMoneyCollect;
    row.MoneyBoost = moneyBoost;
    row.SecondsBetweenFruitCollection = 30;
    table->LevelUpData.push_back(row);
    auto config = std::make_shared<Overseers::OverseerConfig>();
    config->Id = id;
    // This is a localization key, not the text shown: "name_ada" becomes "Ada" through the
    // fixture's texts.
    config->Name = "name_" + id;
    config->HasAutoMoneyCollector = collectsMoney;
    config->MaxLevel = 1;
    config->ProgressionConfig = table;
    // Assigning by id replaces an earlier overseer of the same id. The allocation shares this
    // collection rather than holding its own list.
    overseers->collection->overseers[id] =
        std::make_shared<Overseers::OverseerInfo>(Overseers::OverseerDAO{id, true, 0, 1, nullptr}, config);
  }

  // The overseer service, registered as start-up does before the notifications.
  void RegisterOverseers(std::map<int, std::string> equipped = {}) {
    // Each call makes a new allocation from `equipped`, which maps a tier index to an overseer id.
    // A test can therefore call it again to start over with other overseers in place, followed by
    // a new Init.
    overseers->allocation =
        std::make_shared<Overseers::OverseerTreeAllocation>(overseers->collection, nullptr, store, std::move(equipped));
    GameServices::RegisterService<Overseers::IOverseerService>(overseers);
  }

  // Steps until something is scheduled, at most `seconds`.
  void StepUntilScheduled(double seconds) {
    // A frame is 1/60 of a second, so 0.5 seconds allows at most 30 steps. The loop stops on the
    // very frame that scheduled something, which leaves the clock at the time of the pass, so fire
    // times can be compared exactly.
    for (int frame = 0; frame < seconds * 60 && platform->Scheduled().empty(); ++frame) harness().Step();
  }

  // The pending notification of a notification id, found through its preference.
  std::optional<Entry> Pending(const std::string& id) const {
    // The preference holds the platform's own number for the notification. The default of -1 means
    // none was stored under this id.
    const int platformId =
        engine::PlayerPrefs::GetInt(Notifications::AndroidNotificationService::PreferenceKey(id), -1);
    // The preference alone proves nothing, since it can outlast the notification; the entry must
    // also be in the pending list. The entry is returned as a copy, so it stays usable after a
    // cancel.
    for (const auto& entry : platform->Scheduled())
      if (entry.id == platformId) return entry;
    return std::nullopt;
  }

  // Declared first because the constructor creates the store from its provider; as members are
  // destroyed in reverse order, it also goes last.
  plumtest::EconomyTestWorld world;
  std::shared_ptr<KorvixGames::PersistentData> store;
  std::shared_ptr<platform::LocalNotificationPlatform> platform;
  std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
  std::shared_ptr<FakeOverseerService> overseers = std::make_shared<FakeOverseerService>();
  std::shared_ptr<FakeEconomy> economy = std::make_shared<FakeEconomy>();
  std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
};

TEST_F(GameLocalNotificationServiceTest, TheFirstPassComesThreeSecondsAfterInitAndOutlivesTheLoadOfTheGameScene) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  RegisterOverseers({{0, "ada"}});
  const engine::DateTime initTime = engine::UtcClock::Now();
  // Ten minutes into the one-hour delay, so the gacha notification is expected 50 minutes from
  // Init, whenever the pass itself happens.
  store->SetValue(Service::kLastFreeGachaGetKey, initTime.AddMinutes(-10));
  Service::Init(remote);
  // Start-up opens the game in single mode before the pass is due.
  engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
  harness().StepSeconds(1);
  engine::SceneManager::LoadScene("GameScene", engine::LoadMode::Single);
  // The clock is now at 2.9 seconds, just short of the 3 seconds at which the pass is due, and the
  // scene has been replaced in between.
  harness().StepSeconds(1.9);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());

  StepUntilScheduled(0.5);
  const engine::DateTime passTime = engine::UtcClock::Now();
  // The pass falls on a whole frame, so the tolerance of 0.05 seconds leaves room for three
  // frames.
  EXPECT_NEAR((passTime - initTime).TotalSeconds(), 3, 0.05);
  const auto gacha = Pending("free_gacha");
  ASSERT_TRUE(gacha);
  EXPECT_EQ(gacha->notification.fireTime, initTime.AddMinutes(50));
  EXPECT_EQ(gacha->notification.title, "notification_free_gacha_title");
  for (const auto& [id, days] : std::vector<std::pair<std::string, int>>{{"days_away_1", 1}, {"days_away_3", 3}, {"days_away_5", 5}}) {
    const auto reminder = Pending(id);
    ASSERT_TRUE(reminder) << id;
    EXPECT_EQ(reminder->notification.fireTime, passTime.AddDays(days)) << id;
    // The titles have no text in the fixture and come back as keys. Matching only the prefix
    // allows for an entry with several variants, as the shipped three-day entry has two.
    EXPECT_THAT(reminder->notification.title, HasSubstr("notification_" + id + "_")) << id;
  }
  const auto income = Pending("manager_income");
  ASSERT_TRUE(income);
  EXPECT_EQ(income->notification.fireTime, passTime.AddSeconds(14400));
  // Three days-away reminders, one free gacha and one manager income.
  EXPECT_EQ(platform->Scheduled().size(), 5u);
  // In the Part's order: days away, free gacha, overseer income.
  std::vector<std::string> order;
  for (const auto& call : platform->Calls().Calls())
    if (call.at("call") == "SendNotification") order.push_back(call.at("fire_time").get<std::string>());
  ASSERT_EQ(order.size(), 5u);
  // Index 3 is the fourth call, after the three reminders. The log stores times as text, so the
  // expected time is converted the same way.
  EXPECT_EQ(order[3], initTime.AddMinutes(50).ToRoundTripText());
}

TEST_F(GameLocalNotificationServiceTest, TheFirstPassWaitsForTheLocalizationAndTheLoadedEconomy) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  RegisterOverseers({{0, "ada"}});
  // The constructor registered it, so it has to be taken out before Init to play a start where
  // localization arrives late.
  GameServices::DeregisterService<Localization::ILocalization>();
  economy->loaded = false;
  Service::Init(remote);
  // Five seconds is well past the three-second delay, so only the absent localization can be
  // holding the pass back.
  harness().StepSeconds(5);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
  GameServices::RegisterService<Localization::ILocalization>(localization);
  harness().Step();
  EXPECT_TRUE(Pending("days_away_1"));
  EXPECT_FALSE(Pending("manager_income")) << "the economy has not loaded yet";
  // The reminders are already out by now. The income part waits on its own and follows one step
  // after the economy has loaded.
  economy->loaded = true;
  harness().Step();
  EXPECT_TRUE(Pending("manager_income"));
}

TEST_F(GameLocalNotificationServiceTest, TheFreeGachaNotificationOnlyWhileTheDrawIsNotReady) {
  Service::Init(remote);
  const auto now = engine::UtcClock::Now();
  Service::RegisterFreeGachaNotification();
  EXPECT_FALSE(Pending("free_gacha")) << "no free draw taken yet";
  // Exactly the full delay has passed, which is the boundary: the draw counts as ready and there
  // is nothing left to announce.
  store->SetValue(Service::kLastFreeGachaGetKey, now.AddSeconds(-3600));
  Service::RegisterFreeGachaNotification();
  EXPECT_FALSE(Pending("free_gacha")) << "the draw is ready already";
  // 600 of the 3600 seconds have passed, so the notification is due in the remaining 3000. No
  // frame runs in this test, so `now` still holds.
  store->SetValue(Service::kLastFreeGachaGetKey, now.AddSeconds(-600));
  Service::RegisterFreeGachaNotification();
  ASSERT_TRUE(Pending("free_gacha"));
  EXPECT_EQ(Pending("free_gacha")->notification.fireTime, now.AddSeconds(3000));
}

// The income per second of an overseer's tier is each branch's profit over its cycle, as the
// collector takes it, times the overseer's boost and collect proportion; only money collectors
// earn, and the first of equal rates is named.
TEST_F(GameLocalNotificationServiceTest, TheOverseerTextNamesTheBestEarnerWithItsIncomeOverTheWait) {
  AddBranch(0, "A", 10, 100);  // 10 a second
  AddBranch(0, "B", 4, 20);    // 5 a second
  AddBranch(1, "C", 5, 50);    // 10 a second
  AddOverseer("ada", true, 0.5);
  AddOverseer("bo", true, 0.5, 1.5);
  // Its numbers are large on purpose of the comparison: if it counted as an earner on tier 0 it
  // would make 15 x 10 x 5 = 750 a second and beat everyone. HasAutoMoneyCollector being false
  // must rule it out.
  AddOverseer("fruit", false, 5, 10);
  struct Case {
    std::string name;
    std::map<int, std::string> equipped;
    // No value means that no notification is expected at all. The amounts come from 7.5 x 14400 =
    // 108000, shown as 108.00 K.
    std::optional<std::string> text;
  };
  const std::vector<Case> cases{
      // 15/s x 0.5 = 7.5/s over 4 h.
      {"one overseer", {{0, "ada"}}, "Ada has gathered $108.00 K for you."},
      // 10/s x 1.5 x 0.5 = 7.5/s on tier 1: equal, so tier 0's Ada stays.
      {"equal rates", {{0, "ada"}, {1, "bo"}}, "Ada has gathered $108.00 K for you."},
      {"a higher rate", {{0, "fruit"}, {1, "bo"}}, "Bo has gathered $108.00 K for you."},
      {"a fruit collector earns no money", {{0, "fruit"}}, std::nullopt},
      {"nobody equipped", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so each builds its own allocation and initialises the scheduler
    // again before asking for the notification.
    RegisterOverseers(c.equipped);
    Service::Init(remote);
    Service::RegisterOverseerCurrencyGainedNotification(14400);
    const auto income = Pending("manager_income");
    ASSERT_EQ(income.has_value(), c.text.has_value());
    if (!income) continue;
    EXPECT_EQ(income->notification.title, "Your manager kept working");
    EXPECT_EQ(income->notification.text, *c.text);
    // Clears the entry for the next case. Otherwise Bo's notification from the third case could
    // still be pending when the fourth expects none.
    platform->CancelNotification(income->id);
  }
}

TEST_F(GameLocalNotificationServiceTest, EquippingTwiceLeavesOnePendingNotificationFourHoursAfterTheLastTime) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  AddOverseer("bo", true, 0.5);
  RegisterOverseers();
  Service::Init(remote);
  // Searches by title rather than through Pending, which returns only the one entry its preference
  // points to and would hide a duplicate.
  const auto incomeNotifications = [this] {
    std::vector<Entry> found;
    for (const auto& entry : platform->Scheduled())
      if (entry.notification.title == "Your manager kept working") found.push_back(entry);
    return found;
  };
  overseers->allocation->EquipOverseer("ada", 0);
  // Thirty seconds separate the two equips, so a fire time left over from the first could not pass
  // for that of the second.
  harness().StepSeconds(30);
  overseers->allocation->EquipOverseer("bo", 0);
  const auto equippedAt = engine::UtcClock::Now();
  ASSERT_EQ(incomeNotifications().size(), 1u);
  EXPECT_EQ(incomeNotifications()[0].notification.fireTime, equippedAt.AddSeconds(14400));
  EXPECT_THAT(incomeNotifications()[0].notification.text, HasSubstr("Bo"));

  harness().StepSeconds(20);
  overseers->levelUp->LevelUp("bo");
  ASSERT_EQ(incomeNotifications().size(), 1u) << "a level-up replaces it too";
  EXPECT_EQ(incomeNotifications()[0].notification.fireTime, engine::UtcClock::Now().AddSeconds(14400));
}

TEST_F(GameLocalNotificationServiceTest, DaysAwayRemindersSkipEntriesThatCannotFire) {
  // Seven entries, of which two can fire: 1.5 days and 4 days. The other five have no
  // notifications, zero days, negative days, a number of days far beyond any date, or no days at
  // all. The last entry lists the same id twice, which can leave only one pending.
  remote->values[Service::kRemoteConfigKey] = R"({"days_away_notification": [
      {"days": 1.5, "notifications": [{"id": "away_a", "title": "t", "description": "d"}]},
      {"days": 2, "notifications": []},
      {"days": 0, "notifications": [{"id": "away_zero", "title": "t", "description": "d"}]},
      {"days": -1, "notifications": [{"id": "away_negative", "title": "t", "description": "d"}]},
      {"days": 1e30, "notifications": [{"id": "away_never", "title": "t", "description": "d"}]},
      {"notifications": [{"id": "away_no_days", "title": "t", "description": "d"}]},
      {"days": 4, "notifications": [{"id": "away_b", "title": "t", "description": "d"},
                                    {"id": "away_b", "title": "t2", "description": "d2"}]}]})";
  // Starts capturing before Init, so warnings count whether they come while the configuration is
  // read or during the pass.
  engine::LogCapture log;
  Service::Init(remote);
  StepUntilScheduled(4);
  harness().Step();
  // One more frame has run since the pass, so the pass time is the current clock less 1/60 of a
  // second. 1.5 days after it is 36 hours.
  const auto now = engine::UtcClock::Now() - engine::TimeSpan::FromSeconds(1.0 / 60);
  ASSERT_TRUE(Pending("away_a"));
  EXPECT_EQ(Pending("away_a")->notification.fireTime, now.AddHours(36));
  ASSERT_TRUE(Pending("away_b"));
  EXPECT_EQ(Pending("away_b")->notification.fireTime, now.AddDays(4));
  EXPECT_EQ(platform->Scheduled().size(), 2u);
  int skipped = 0;
  // Adds one for each warning that names an entry of the list; the comparison yields true or
  // false, which counts as 1 or 0.
  for (const auto& line : log.Entries())
    skipped += line.type == engine::LogType::Warning && line.message.find("days_away_notification[") != std::string::npos;
  EXPECT_EQ(skipped, 5);
}

TEST_F(GameLocalNotificationServiceTest, ANotificationReceivedWhileTheGameRunsLeavesTheTrayAtOnce) {
  Service::Init(remote);
  const auto fire = engine::UtcClock::Now().AddSeconds(30);
  Service::SetLocalNotification(fire, {"quick", "title", "text"});
  // Moves only the clock, past the fire time, without running frames. The first pass therefore
  // never comes, and the empty list below speaks for this one notification.
  engine::UtcClock::AdvanceFake(31);
  platform->Poll();
  EXPECT_THAT(platform->Tray(), IsEmpty());
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
  EXPECT_NE(engine::PlayerPrefs::GetInt(Notifications::AndroidNotificationService::PreferenceKey("quick"), -1), -1)
      << "its preference stays";
}

// A remote id used to be the preference key itself: "no-ads-iap" would overwrite the purchase flag.
TEST_F(GameLocalNotificationServiceTest, NotificationIdsKeepToTheirOwnPreferencesAndBadIdsAreRefused) {
  // Plays the purchase flag that a notification with the same id must leave alone.
  engine::PlayerPrefs::SetInt("no-ads-iap", 1);
  Service::Init(remote);
  const auto fire = engine::UtcClock::Now().AddHours(1);
  Service::SetLocalNotification(fire, {"no-ads-iap", "t", "d"});
  // The second call replaces the first, which is why the count at the end of the test is 1.
  Service::SetLocalNotification(fire, {"no-ads-iap", "t", "d"});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("no-ads-iap", 0), 1);
  EXPECT_TRUE(Pending("no-ads-iap"));

  // An empty id, a space, path characters, a letter outside ASCII and 65 characters. Together with
  // the last check, where 64 characters are accepted, this fixes the length limit at 64.
  for (const std::string& id : {std::string(), std::string("a b"), std::string("../prefs"), std::string("caf\xc3\xa9"),
                               std::string(65, 'x')}) {
    // A new capture for each id, so the error logged for one cannot satisfy the check for the
    // next.
    engine::LogCapture log;
    Service::SetLocalNotification(fire, {id, "t", "d"});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is refused")) << id;
  }
  EXPECT_EQ(platform->Scheduled().size(), 1u);
  EXPECT_TRUE(Notifications::AndroidNotificationService::IsValidNotificationId(std::string(64, 'x')));
}

TEST_F(GameLocalNotificationServiceTest, TheNotificationSwitchStopsSchedulingAndCancelsWhatIsPending) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  RegisterOverseers({{0, "ada"}});
  // Set before Init, so the scheduler starts with the switch off. Both the timed pass and the
  // equip event below must then stay silent.
  engine::PlayerPrefs::SetInt(Service::kEnabledPreference, 0);
  Service::Init(remote);
  harness().StepSeconds(4);
  overseers->allocation->EquipOverseer("ada", 0);
  EXPECT_THAT(platform->Scheduled(), IsEmpty()) << "switched off: nothing at all";

  // Back on: scheduled again when the player leaves, not before.
  Service::SetNotificationsEnabled(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Service::kEnabledPreference, 0), 1);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
  // Losing focus is how the harness plays the player leaving the game, the moment at which the
  // postponed scheduling happens.
  harness().GetRuntime().SetFocus(false);
  EXPECT_TRUE(Pending("days_away_5"));
  EXPECT_TRUE(Pending("manager_income"));
  const std::size_t scheduled = platform->Scheduled().size();
  harness().GetRuntime().SetFocus(true);
  harness().GetRuntime().SetFocus(false);
  EXPECT_EQ(platform->Scheduled().size(), scheduled) << "once per switching on";

  harness().GetRuntime().SetFocus(true);
  Service::SetNotificationsEnabled(false);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
  // Cancelling by the switch also clears the stored number, unlike a notification received while
  // the game runs, whose preference stays.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Notifications::AndroidNotificationService::PreferenceKey("days_away_5"), -1), -1);

  // On and off again before leaving: the focus loss schedules nothing.
  Service::SetNotificationsEnabled(true);
  // Switching off has to withdraw the scheduling that switching on had put off until the player
  // leaves.
  Service::SetNotificationsEnabled(false);
  harness().GetRuntime().SetFocus(false);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
}

TEST_F(GameLocalNotificationServiceTest, AStartWithTheSwitchOffTakesBackWhatAnEarlierRunLeftPending) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  RegisterOverseers({{0, "ada"}});
  Service::Init(remote);
  harness().StepSeconds(4);
  ASSERT_TRUE(Pending("manager_income"));
  // Switched off where nothing could cancel (a run without the configuration), then a new start.
  engine::PlayerPrefs::SetInt(Service::kEnabledPreference, 0);
  // The preference was written directly, so nothing was cancelled at that moment. Init has to do
  // it, and at once, as no frame runs before the check.
  Service::Init(remote);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
}

TEST_F(GameLocalNotificationServiceTest, WithoutAConfigurationNothingIsScheduled) {
  AddBranch(0, "A", 10, 100);
  AddOverseer("ada", true, 0.5);
  RegisterOverseers();
  remote->values.erase(Service::kRemoteConfigKey);
  // A draw taken right now would normally be announced an hour later, so its absence below is due
  // to the configuration alone.
  store->SetValue(Service::kLastFreeGachaGetKey, engine::UtcClock::Now());
  Service::Init(remote);
  EXPECT_FALSE(Service::Configs());
  harness().StepSeconds(4);
  // Covers the other ways in after the timed pass: the equip event, then both direct calls. Each
  // must cope with having no configuration.
  overseers->allocation->EquipOverseer("ada", 0);
  Service::RegisterFreeGachaNotification();
  Service::RegisterOverseerCurrencyGainedNotification(30);
  EXPECT_THAT(platform->Scheduled(), IsEmpty());
}

// ---- The shipped configuration and texts.

TEST(NotificationDataTest, TheShippedConfigurationReadsAndEveryTextIsInEnglishAndPortuguese) {
  // parse and get throw on malformed JSON or a wrong member type, so the test also fails if the
  // shipped defaults cannot be read.
  const auto configs = nlohmann::json::parse(ShippedConfigs()).get<RemoteNotificationConfig>();
  EXPECT_EQ(configs.GachaNotification.Id, "free_gacha");
  EXPECT_EQ(configs.ManagerNotification.Id, "manager_income");
  ASSERT_EQ(configs.TimeAwayConfigs.size(), 3u);
  EXPECT_EQ(configs.TimeAwayConfigs[1].Days, 3);
  EXPECT_EQ(configs.TimeAwayConfigs[1].Notifications.size(), 2u);

  // Gathers every notification the configuration can produce, including all variants of the
  // days-away entries, so that none escapes the checks below.
  std::vector<NotificationConfig> all{configs.GachaNotification, configs.ManagerNotification};
  for (const auto& entry : configs.TimeAwayConfigs) all.insert(all.end(), entry.Notifications.begin(), entry.Notifications.end());
  const auto strings = engine::Resources::LoadJson("StreamingAssets/Bundles/Android/game-localization/Localization");
  ASSERT_TRUE(strings);
  // Both tables must exist, since at() throws for an absent language.
  for (const char* language : {"en", "pt"}) {
    const auto& table = strings->at(language);
    for (const auto& notification : all) {
      ASSERT_TRUE(Notifications::AndroidNotificationService::IsValidNotificationId(notification.Id));
      EXPECT_TRUE(table.contains(notification.TitleKey)) << language << " " << notification.TitleKey;
      EXPECT_TRUE(table.contains(notification.DescriptionKey)) << language << " " << notification.DescriptionKey;
    }
    const auto description = table.at(configs.ManagerNotification.DescriptionKey).get<std::string>();
    // A translation without {0} or {1} would lose the overseer's name or the amount when the text
    // is filled in.
    EXPECT_THAT(description, HasSubstr("{0}")) << language;
    EXPECT_THAT(description, HasSubstr("{1}")) << language;
  }
}

TEST(NotificationDataTest, AWrongMemberTypeNamesTheMember) {
  try {
    // The id is a number where a string is expected. The cast discards the result, since only the
    // exception matters.
    static_cast<void>(nlohmann::json::parse(R"({"gacha_notification": {"id": 5}})").get<RemoteNotificationConfig>());
    // Reached only if the read did not throw. An exception of another type is not caught here, and
    // GoogleTest reports it as a failure too.
    ADD_FAILURE() << "read";
  } catch (const engine::JsonRecordError& error) {
    // The message must give the full path to the member, not just its last name, so that a bad
    // remote value can be found.
    EXPECT_THAT(error.what(), HasSubstr("gacha_notification.id"));
  }
}

}  // namespace
}  // namespace Plumvale2::LocalNotification
