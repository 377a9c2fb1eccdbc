/*
 * Runs the real economy controller through launch, growth, touches, power rain, time away and
 * focus changes, then checks its journal lines, saved rows and analytics calls.
 * ControllerTestWorld writes a small configuration to disk, registers the services, builds the
 * controller and awaits Init. Wallet, sound, quest and rain-charge lines share one journal, so a
 * single comparison checks both content and order. Services must be open before the economy is
 * created, and the economy must exist before Init. A relaunch builds new services and a new
 * controller, so references taken earlier no longer describe the running game.
 */
#include "economy/game_economy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/fake_ads_service.h"
#include "audio/fake_audio_service.h"
#include "build_info.h"
#include "economy/automatic_collector.h"
#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/economy_test_world.h"
#include "economy/fake_branch_view.h"
#include "economy/fruit_producer_drm.h"
#include "economy/game_state_on_closing.h"
#include "economy/i_branch_view.h"
#include "economy/money_collector.h"
#include "economy/money_collector_drm.h"
#include "economy/mother_tree.h"
#include "economy/stage_drm.h"
#include "economy/tier_drm.h"
#include "economy/top_branch.h"
#include "economy/tree_drm.h"
#include "economy/tree_tier.h"
#include "engine/application.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "features/power_rain_controller.h"
#include "foundation/analytics_service.h"
#include "foundation/application_state_relay.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "quests/i_quest_manager.h"
#include "quests/quest_act_type.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "storage/database_provider.h"
#include "storage/fake_credits.h"
#include "storage/persistent_data.h"
#include "storage/real_world_clocks.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace GameEconomy {
namespace {

using Plumvale2::Tree::Branch;
using ServiceLocator::GameServices;

// The harness clock begins here. It is a whole UTC second, which lets the offline tests add round
// amounts and expect exact second counts.
const engine::DateTime kStart(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);

// Stream formatting drops trailing zeros, so 120.0 becomes "120" where std::to_string would give
// "120.000000"; the expected journal lines depend on that. Six significant digits are kept, so one
// million would print as "1e+06".
std::string Num(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A small tree. TierA: stage A1 (max level 2; trunks [B1, B2] and [B3, empty slot]; a top paying
// 7) and stage A2 (max level 1; trunk [B1 again, B4]; a mirroring top). TierB: stage Bs (max
// level 0; trunk [C1]; a top paying nothing).
constexpr const char* kTreeConfig = R"({
  "MoneyCollectorConfig": {"Name": "TouchCollector", "BaseCollectValue": 100, "BaseCost": 20, "UpgradeCoefficient": 1.1},
  "BranchConfigs": [
    {"Name": "B1", "BaseCost": 100, "UpgradeCoefficient": 1.07, "BaseProfit": 5, "TimeRate": 10, "ProductConfig": "Apple", "VisualProductsCapacity": 3, "RankLevelToUnlock": 0},
    {"Name": "B2", "BaseCost": 200, "UpgradeCoefficient": 1.07, "BaseProfit": 3, "TimeRate": 1, "ProductConfig": "Apple", "VisualProductsCapacity": 3, "RankLevelToUnlock": 1},
    {"Name": "B3", "BaseCost": 300, "UpgradeCoefficient": 1.07, "BaseProfit": 2, "TimeRate": 4, "ProductConfig": "Pear", "VisualProductsCapacity": 2, "RankLevelToUnlock": 2},
    {"Name": "B4", "BaseCost": 400, "UpgradeCoefficient": 1.07, "BaseProfit": 1, "TimeRate": 1, "ProductConfig": "Pear", "VisualProductsCapacity": 2, "RankLevelToUnlock": 2},
    {"Name": "C1", "BaseCost": 1000, "UpgradeCoefficient": 1.07, "BaseProfit": 10, "TimeRate": 2, "ProductConfig": "Pear", "VisualProductsCapacity": 2, "RankLevelToUnlock": 3}
  ],
  "Tiers": [
    {"Name": "TierA", "MaxStagesAmount": 2, "Stages": [
      {"Name": "A1", "Root": "RootA", "MaxLevel": 2, "TreeTop": {"BaseProfit": 7, "MirrorLastBranch": false},
       "TrunkConfigs": [
         {"TrunkPrefab": "A1_Trunk1", "TrunkLevel": 0, "MotherBranches": [
           {"BranchPrefab": "A1_Branch", "BranchConfig": "B1", "BranchLevel": 0},
           {"BranchPrefab": "A1_Branch", "BranchConfig": "B2", "BranchLevel": 1}]},
         {"TrunkPrefab": "A1_Trunk2", "TrunkLevel": 2, "MotherBranches": [
           {"BranchPrefab": "A1_Branch", "BranchConfig": "B3", "BranchLevel": 2},
           {"BranchPrefab": "A1_Branch", "BranchConfig": "", "BranchLevel": 2}]}]},
      {"Name": "A2", "Root": "RootA", "MaxLevel": 1, "TreeTop": {"BaseProfit": 0, "MirrorLastBranch": true},
       "TrunkConfigs": [
         {"TrunkPrefab": "A2_Trunk1", "TrunkLevel": 0, "MotherBranches": [
           {"BranchPrefab": "A2_Branch", "BranchConfig": "B1", "BranchLevel": 3},
           {"BranchPrefab": "A2_Branch", "BranchConfig": "B4", "BranchLevel": 1}]}]}]},
    {"Name": "TierB", "MaxStagesAmount": 1, "Stages": [
      {"Name": "Bs", "Root": "RootB", "MaxLevel": 0, "TreeTop": {"BaseProfit": 0, "MirrorLastBranch": false},
       "TrunkConfigs": [
         {"TrunkPrefab": "Bs_Trunk", "TrunkLevel": 0, "MotherBranches": [
           {"BranchPrefab": "Bs_Branch", "BranchConfig": "C1", "BranchLevel": 0}]}]}]}
  ]
})";

using plumtest::FakeBranchView;

// Supplies nothing but a rank. The field is public so that a test can raise it on the registered
// instance and ask the economy again, without registering a new manager.
class FixedRank final : public Quests::IQuestManager {
 public:
  void Reset() override {}
  void ResetQuests(const std::vector<std::shared_ptr<Quests::IQuest>>&) override {}
  bool IsNextRankAvailable() const override { return false; }
  const std::vector<std::shared_ptr<Quests::IQuest>>& Quests() const override { return quests; }
  int QuestsRank() const override { return rank; }
  void ProcessRankResults(std::function<void()>) override {}
  int rank = 0;

 private:
  std::vector<std::shared_ptr<Quests::IQuest>> quests;
};

// The economy on the services start-up gives it, over the small tree above: the game database,
// the key-value store with the session-end record, analytics with a recording backend, the
// timer system, the event bus, an ads double for power rain, the automatic collector, and
// recording doubles of the wallet and the sounds (which survive a relaunch, as the wallet's
// balances would). Frames are a quarter of a second so cycles fall on whole frames.
class ControllerTestWorld {
 public:
  // Writes the configuration but opens nothing, so a test can still remove a file or a service
  // before Init looks for it.
  ControllerTestWorld() : harness({.frameTime = 0.25, .start = kStart}), dataDir(env.Folder() / "resources") {
    WriteData(kTreeConfig);
    engine::Application::SetDataPath(dataDir);
  }
  // The body runs before the members are destroyed, so the harness still exists while the services
  // close. A test may already have called Close itself, and a second call finds the pointers empty
  // and has nothing left to shut down.
  ~ControllerTestWorld() { Close(); }
  ControllerTestWorld(const ControllerTestWorld&) = delete;
  ControllerTestWorld& operator=(const ControllerTestWorld&) = delete;

  void WriteData(const std::string& treeConfig) const {
    Write("Configs/Tree/TreeConfig.json", treeConfig);
    Write("Configs/Tree/FruitsConfigs/Apple.json", R"({"ProductId": "Fruit_Apple", "BaseTime": 20, "AutoCollectTime": 1})");
    Write("Configs/Tree/FruitsConfigs/Pear.json", R"({"ProductId": "Fruit_Pear", "BaseTime": 30, "AutoCollectTime": 1})");
    Write("Configs/BranchMilestonesConfig.json", R"({"MilestonesLevels": [10, 25, 50, 1000000]})");
    Write("Configs/MoneyCollectorMilestonesConfig.json", R"({"MilestonesLevels": [10, 25, 1000000]})");
    // This file comes from the game's own data folder, so the rain tests use its real multiplier
    // and duration and will notice when it is changed. copy_file does not create folders; the
    // Write calls above have already made Configs.
    std::filesystem::copy_file(std::filesystem::path(engine::build_info::kDataDir) / "Configs/PowerRainConfig.json",
                               dataDir / "Configs/PowerRainConfig.json",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((dataDir / relative).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // when Write returns and can be loaded at once.
    std::ofstream(dataDir / relative) << text;
  }

  // Every service the economy looks up, as start-up registers them; `resumeAt` sets the wall
  // clock just before the session-end record is read.
  void OpenServices(std::optional<engine::DateTime> resumeAt = std::nullopt) {
    // The services are opened in order of need: the key-value store is created from this provider,
    // and the session-end record takes both that store and the relay. They are built anew for each
    // launch, while the database file stays in the harness's persistent folder and carries the
    // rows over.
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    database = provider->GetDatabase(false);
    GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    persistentData = harness.Await(KorvixGames::PersistentData::Create(provider));
    GameServices::RegisterService<KorvixGames::IPersistentData>(persistentData);
    relay = engine::GameObject::Create("Application")->AddComponent<KorvixGames::ApplicationStateRelay>();
    if (resumeAt) engine::UtcClock::SetFake(*resumeAt);
    sessionEnd = std::make_shared<Plumvale2::OffGameTimer::GameStateOnClosing>(
        persistentData, relay, [] { return true; }, [] {
          // The economy does not exist yet when this callback is handed over, so it is looked up
          // at the moment of the call. Before CreateEconomy, or after the registry is cleared, the
          // answer is null.
          const auto economy = GameServices::GetService<IGameEconomyController>();
          return economy ? economy->PowerRainStateSource() : nullptr;
        });
    GameServices::RegisterService<Plumvale2::OffGameTimer::IGameStateOnClosing>(sessionEnd);
    analytics = std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
    analytics->AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("backend", calls));
    GameServices::RegisterService<KorvixGames::IAnalytics>(analytics);
    GameServices::RegisterService<KorvixGames::ICredits>(credits);
    GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    events = std::make_shared<KXUnity::Events::KXEventManager>();
    GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    // The listener goes on the bus created for this launch. Close drops that bus, so a relaunch
    // does not leave two listeners writing each quest line twice.
    events->AddEventListener<Quests::Events::QuestActionEvent>([this](const Quests::Events::QuestActionEvent* e) {
      journal->push_back("quest " + e->Act->Act + "/" + e->Context->Context + "/" + e->Goal->Goal + " " +
                         Num(e->Amount));
    });
    auto* listener = engine::GameObject::Create("Startup")->AddComponent<Plumvale2::Timer::TimerListener>();
    timers =
        std::make_shared<Plumvale2::Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
    harness.Await(timers->Init(listener));
    GameServices::RegisterService<Plumvale2::Timer::ITimerSystem>(timers);
    GameServices::RegisterService<Plumvale2::Ads::IAdsService>(std::make_shared<plumtest::FakeAdsService>());
  }

  // Construction and Init are kept apart on purpose: the constructor loads nothing, so a test can
  // take away a service or an asset in between and see Init fail. The collector is registered
  // first because Init requires it.
  void CreateEconomy() {
    collector = std::make_shared<AutomaticCollector>();
    GameServices::RegisterService<IAutomaticCollector>(collector);
    economy = std::make_shared<GameEconomyController>(relay);
    GameServices::RegisterService<IGameEconomyController>(economy);
  }

  // A launch of the game up to a loaded economy; the journal starts empty afterwards.
  void Launch(std::optional<engine::DateTime> resumeAt = std::nullopt) {
    OpenServices(resumeAt);
    CreateEconomy();
    harness.Await(economy->Init());
    // The rain object is created inside Init, so it can be fetched, and its charge event joined,
    // just after the await. Each launch has its own rain and needs the handler added again.
    rain = economy->PowerRainController();
    rain->CooldownTimerUpdated.Add([this](float energy, float) { journal->push_back("charge " + Num(energy)); });
    journal->clear();
  }

  // Quit, `away` with the game closed, launch again with the record read exactly then.
  void Relaunch(engine::TimeSpan away) {
    // The time is read before the restart, so `away` counts from the quit itself. Restart comes
    // before Close because the economy and the database must still be there for the writes made on
    // quit; once Close has shut the database down there is nowhere for them to go.
    const engine::DateTime quit = engine::UtcClock::Now();
    harness.Restart();
    Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    // Loading waits on the database for a number of frames that depends on the machine; the
    // offline count must not depend on it.
    harness.SetWallClockFrozen(true);
    Launch(quit + away);
    harness.SetWallClockFrozen(false);
  }

  // Lets go of the economy first, then empties the registry, which holds its own references to the
  // services, and then drops the world's references to them. `rain` is cleared at the start
  // because it points into the economy. The wallet, the sounds, the journal and the analytics
  // calls are left in place, which is how they outlive a relaunch.
  void Close() {
    rain = nullptr;
    economy.reset();
    collector.reset();
    GameServices::Clear();
    sessionEnd.reset();
    timers.reset();
    events.reset();
    persistentData.reset();
    // Shutdown is called through the concrete type. On a world that was never opened, or is
    // already closed, `database` is null, the cast gives null and the step is skipped.
    if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)) sql->Shutdown();
    database.reset();
    provider.reset();
  }

  // Empties the shared vector in place. The wallet and sound doubles hold the same vector, so
  // putting a new one in `journal` would leave them writing where no test looks.
  std::vector<std::string> Take() {
    auto taken = *journal;
    journal->clear();
    return taken;
  }
  template <typename Row>
  std::vector<Row> Rows() {
    // Awaiting the table runs frames, so game time passes and branches may produce meanwhile. Read
    // a live value before calling this if the two are to be compared.
    return harness.Await(database->GetTable<Row>());
  }
  // The recorded backend calls of one operation and name, as "name=value" or the event's
  // parameters.
  std::vector<std::string> Analytics(const std::string& operation, const std::string& name) const {
    // `calls` is not emptied by Take or Launch, so the result covers everything recorded since the
    // world was made, earlier launches included. Use back() for the latest value, and the size to
    // show that nothing was sent again.
    std::vector<std::string> found;
    for (const auto& call : *calls) {
      if (call.operation != operation || call.name != name) continue;
      if (operation == "SetUserProperty") {
        found.push_back(call.value);
        continue;
      }
      std::string text;
      for (const auto& parameter : call.parameters)
        text += (text.empty() ? "" : " ") + parameter.parameterKey + "=" + parameter.ValueText();
      found.push_back(text);
    }
    return found;
  }

  // Searches the whole tree, including tiers and stages not yet reached, so a branch can be found
  // before it is bought. B1 stands in two stages, but both slots hold the same object, so the
  // first match will do. An unknown name gives null. After a relaunch the branch must be looked up
  // again, since the new economy builds its own.
  std::shared_ptr<Branch> BranchNamed(const std::string& name) const {
    for (const auto& tier : economy->MotherTree()->Tree)
      for (const auto& stage : tier->Stages)
        for (const auto& trunk : stage.Trunks)
          for (const auto& branch : trunk.Branches)
            if (branch->Name() == name) return branch;
    return nullptr;
  }
  // What the upgrade panel does before it grows the tree: pays and buys the next branch's first level.
  void Grow() {
    // The price is read before the level is bought, because the purchase makes another branch the
    // next one: on a new tree 100 is charged for B1, and after it the price is B2's. The balance
    // is not checked, so growth works with an empty wallet. When every branch is bought there is
    // no payment, but UpgradeTree still runs, which is how the end of the tree is tested.
    if (const auto next = economy->GetNextBranch()) {
      credits->AddCredits("SC", -economy->GetTreeUpgradeCost(), "grow_tree");
      next->UpgradeItem(1);
    }
    economy->UpgradeTree();
  }
  std::vector<std::string> ActiveNames() const {
    std::vector<std::string> names;
    for (const auto& branch : economy->GetActiveBranches()) names.push_back(branch->Name());
    return names;
  }
  // A scene object standing for the branch's view, bound as the visual tree binds it.
  FakeBranchView* BindView(const std::shared_ptr<Branch>& branch) {
    auto* view = engine::GameObject::Create("View_" + branch->Name())->AddComponent<FakeBranchView>();
    branch->BindVisualBranch(view, nullptr);
    return view;
  }

  // Members are initialised in the order of declaration, and some need earlier ones: dataDir is
  // built from env.Folder(), and credits and audio are handed the journal. Moving them apart would
  // pass on something not yet constructed.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::filesystem::path dataDir;
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<plumtest::FakeAnalyticsSystem::Journal> calls =
      std::make_shared<plumtest::FakeAnalyticsSystem::Journal>();
  std::shared_ptr<plumtest::FakeCredits> credits = std::make_shared<plumtest::FakeCredits>(journal);
  std::shared_ptr<plumtest::FakeAudioService> audio = std::make_shared<plumtest::FakeAudioService>(journal);
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::shared_ptr<KorvixGames::PersistentData> persistentData;
  std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd;
  std::shared_ptr<KorvixGames::AnalyticsService> analytics;
  std::shared_ptr<KXUnity::Events::KXEventManager> events;
  std::shared_ptr<Plumvale2::Timer::TimerSystem> timers;
  std::shared_ptr<AutomaticCollector> collector;
  std::shared_ptr<GameEconomyController> economy;
  // Neither pointer owns its target. The rain belongs to the economy and is valid until the
  // economy is released; the relay is a component on a game object, and each opening of the
  // services replaces it.
  Plumvale2::PowerRain::PowerRainController* rain = nullptr;
  KorvixGames::ApplicationStateRelay* relay = nullptr;
};

using Strings = std::vector<std::string>;

// The configuration has six filled slots but five branches, since B1 is used in both stages of
// TierA. One row is therefore expected per branch configuration, not per slot, and the fruit rows
// follow the branches, with ids made of the branch name and the product id.
TEST(GameEconomyControllerLoadTest, FirstStartCreatesEveryRowAndBuildsOneBranchPerConfig) {
  ControllerTestWorld world;
  // Capture has to start before the launch, because the error for the empty slot is logged while
  // Init builds the trunks.
  engine::LogCapture log;
  world.Launch();
  auto& economy = *world.economy;

  // Rows with their starting values.
  const auto trees = world.Rows<TreeDRM>();
  ASSERT_EQ(trees.size(), 1u);
  EXPECT_EQ(trees[0].Id, "TreeConfig");
  EXPECT_EQ(trees[0].CurrentTier, 0);
  // The rows go into maps keyed by id, so the comparison does not depend on the order in which the
  // table returns them.
  std::map<std::string, int> tiers, stages;
  for (const auto& row : world.Rows<TierDRM>()) tiers[row.Id] = row.CurrentStage;
  for (const auto& row : world.Rows<StageDRM>()) stages[row.Id] = row.CurrentLevel;
  EXPECT_EQ(tiers, (std::map<std::string, int>{{"TierA", 0}, {"TierB", 0}}));
  EXPECT_EQ(stages, (std::map<std::string, int>{{"A1", 0}, {"A2", 0}, {"Bs", 0}}));
  std::map<std::string, std::string> branches;
  for (const auto& row : world.Rows<BranchDRM>())
    branches[row.Id] = std::to_string(row.IsActive) + " " + Num(row.TimeRate) + " " +
                       std::to_string(row.MilesToneLevel) + " " + std::to_string(row.UpgradeLevel) + " " +
                       Num(row.ProducedProfit);
  EXPECT_EQ(branches, (std::map<std::string, std::string>{
                          {"B1", "0 10 0 0 0"}, {"B2", "0 1 0 0 0"}, {"B3", "0 4 0 0 0"}, {"B4", "0 1 0 0 0"},
                          {"C1", "0 2 0 0 0"}}));
  std::map<std::string, std::string> fruits;
  for (const auto& row : world.Rows<FruitProducerDRM>())
    fruits[row.Id] = std::to_string(row.ProductionCapacity) + " " + std::to_string(row.ProducedAmount);
  EXPECT_EQ(fruits, (std::map<std::string, std::string>{{"B1_Fruit_Apple", "0 0"},
                                                        {"B2_Fruit_Apple", "0 0"},
                                                        {"B3_Fruit_Pear", "0 0"},
                                                        {"B4_Fruit_Pear", "0 0"},
                                                        {"C1_Fruit_Pear", "0 0"}}));
  const auto collectors = world.Rows<MoneyCollectorDRM>();
  ASSERT_EQ(collectors.size(), 1u);
  EXPECT_EQ(collectors[0].Id, "TouchCollector");
  EXPECT_EQ(collectors[0].UpgradeLevel, 0);
  EXPECT_EQ(collectors[0].MilestoneLevel, 0);

  // Nothing bought yet; the first slot of the first stage is the next branch.
  EXPECT_FALSE(economy.HasActiveBranch());
  EXPECT_EQ(economy.GetNextBranch()->Name(), "B1");
  EXPECT_EQ(economy.GetTreeUpgradeCost(), 100);
  EXPECT_EQ(economy.GetRankToUnlockNextBranch(), 0);
  EXPECT_TRUE(economy.GetTreeUpgradeUnlockState());
  EXPECT_EQ(economy.GetCurrentTierIndex(), 0);
  // TierB already has its rows and its branch C1 at this point; being loaded does not make a tier
  // active. It joins the list when TierA's last stage is complete.
  EXPECT_EQ(economy.GetActiveTiers().size(), 1u);
  EXPECT_EQ(world.Analytics("SetUserProperty", "collect_level"), Strings{"0"});
  EXPECT_FALSE(world.sessionEnd->HasSessionEndState());
  EXPECT_EQ(world.collector->OfflineCollectedMoney(), 0);

  // B1 stands in both stages of TierA: one branch, a view per stage.
  const auto& tierA = *economy.MotherTree()->Tree[0];
  ASSERT_EQ(tierA.Stages.size(), 2u);
  const auto& inA1 = tierA.Stages[0].Trunks[0].Branches[0];
  const auto& inA2 = tierA.Stages[1].Trunks[0].Branches[0];
  // Comparing shared pointers compares addresses, so this proves one object and not two equal
  // ones. A level bought in stage A1 is therefore already there when A2 is reached. Prefab and
  // slot level differ by stage and are asked for with the stage index.
  EXPECT_EQ(inA1, inA2);
  EXPECT_EQ(inA1->GetBranchPrefab(0), "A1_Branch");
  EXPECT_EQ(inA1->GetBranchPrefab(1), "A2_Branch");
  EXPECT_EQ(inA1->GetBranchLevel(0), 0);
  EXPECT_EQ(inA1->GetBranchLevel(1), 3);
  EXPECT_EQ(economy.GetBranchTierId("B1"), 0);
  EXPECT_EQ(economy.GetBranchTierId("C1"), 1);
  EXPECT_THROW(static_cast<void>(economy.GetBranchTierId("Nope")), std::out_of_range);

  // The empty slot is skipped with its error.
  ASSERT_EQ(tierA.Stages[0].Trunks[1].Branches.size(), 1u);
  EXPECT_EQ(tierA.Stages[0].Trunks[1].Branches[0]->Name(), "B3");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "GameEconomyController: branchConfig can not be null."));
}

TEST(GameEconomyControllerLoadTest, MissingPiecesFailInit) {
  struct Case {
    const char* name;
    std::function<void(ControllerTestWorld&)> breakIt;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"milestones asset",
       [](ControllerTestWorld& w) { std::filesystem::remove(w.dataDir / "Configs/BranchMilestonesConfig.json"); },
       "Could not load the milestones configuration \"Configs/BranchMilestonesConfig\""},
      {"tree asset",
       [](ControllerTestWorld& w) { std::filesystem::remove(w.dataDir / "Configs/Tree/TreeConfig.json"); },
       "Could not load the tree configuration"},
      {"automatic collector", [](ControllerTestWorld&) { GameServices::DeregisterService<IAutomaticCollector>(); },
       "No service is registered under GameEconomy::IAutomaticCollector"},
      {"wallet", [](ControllerTestWorld&) { GameServices::DeregisterService<KorvixGames::ICredits>(); },
       "No service is registered under KorvixGames::ICredits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerTestWorld world;
    world.OpenServices();
    world.CreateEconomy();
    c.breakIt(world);
    // Init is started outside the try block, so starting it must not throw: the failure has to
    // travel in the task and come out when it is awaited. The fresh world made for each case keeps
    // one missing piece from hiding another.
    auto init = world.economy->Init();
    try {
      world.harness.Await(init);
      ADD_FAILURE() << "Init succeeded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

// A stage is complete when its level goes past MaxLevel, so it takes one growth more than that
// number: A1 with 2 takes three growths, and A2 with 1 takes two. Each of these growths raises
// exactly one of the three events: OnUpgradeTree within a stage, OnUpgradeStage on moving to the
// next stage, OnUpgradeTier when a new tier opens.
TEST(GameEconomyControllerGrowthTest, GrowsStageByStageThenTierByTierWithItsEventsInOrder) {
  ControllerTestWorld world;
  world.Launch();
  auto& economy = *world.economy;
  economy.OnUpgradeTree().Add([&] { world.journal->push_back("OnUpgradeTree"); });
  economy.OnUpgradeStage().Add([&](int stage) { world.journal->push_back("OnUpgradeStage " + std::to_string(stage)); });
  // The handler reads the analytics and the collector while the event is being raised. Checking
  // them after Grow returns would not show whether they were already up to date when outside
  // listeners heard of the new tier.
  economy.OnUpgradeTier().Add([&] {
    // The economy's own handlers ran first.
    world.journal->push_back("OnUpgradeTier; last_tier_unlocked " +
                             world.Analytics("SetUserProperty", "last_tier_unlocked").back() + "; collector tier " +
                             std::to_string(std::static_pointer_cast<MoneyCollector>(economy.TouchCollectController())
                                                ->CurrentTreeTier()));
  });
  const std::string grow = "quest Upgrade/Tree/GrowTree 1";

  world.Grow();  // B1, A1 level 1
  EXPECT_EQ(world.Take(), (Strings{"SC -100 grow_tree", grow, "OnUpgradeTree", "sound sfx_grow_branch"}));
  world.Grow();  // B2, level 2
  world.Take();
  EXPECT_EQ(economy.GetNextBranch()->Name(), "B3");
  world.Grow();  // B3, level 3 > 2: the stage is complete
  EXPECT_EQ(world.Take(), (Strings{"SC -300 grow_tree", grow, "sound sfx_grow_tree_stage", "OnUpgradeStage 1"}));
  EXPECT_EQ(world.ActiveNames(), Strings{"B1"}) << "in stage A2 only B1 is bought";
  EXPECT_EQ(economy.GetNextBranch()->Name(), "B4");

  world.Grow();  // B4, A2 level 1
  EXPECT_EQ(world.Take(), (Strings{"SC -400 grow_tree", grow, "OnUpgradeTree", "sound sfx_grow_branch"}));
  world.Grow();  // C1, A2 level 2 > 1 on the tier's last stage: TierB opens
  EXPECT_EQ(world.Take(), (Strings{"SC -1000 grow_tree", grow, "sound sfx_grow_tree_stage",
                                   "OnUpgradeTier; last_tier_unlocked 1; collector tier 1"}));
  EXPECT_EQ(economy.GetCurrentTierIndex(), 1);
  EXPECT_NE(world.timers->GetTimerEntry("automatic_collector_tier_1"), nullptr);
  // Earlier tiers stay active, each with its current stage, and come first in the list: B1 and B4
  // from A2, then C1 from Bs. B2 and B3 are bought too, but they stand in A1, which is no longer
  // TierA's current stage.
  EXPECT_EQ(world.ActiveNames(), (Strings{"B1", "B4", "C1"}));

  // Every branch bought: nothing left to pay for, and the last stage of the last tier only
  // keeps counting.
  EXPECT_EQ(economy.GetNextBranch(), nullptr);
  EXPECT_EQ(economy.GetTreeUpgradeCost(), 0);
  EXPECT_EQ(economy.GetRankToUnlockNextBranch(), 0);
  EXPECT_TRUE(economy.GetTreeUpgradeUnlockState());
  // Bs has MaxLevel 0 and no stage or tier follows it. These two growths take its level from 0 to
  // 2, which is the number read back after the relaunch, and they raise none of the three events.
  world.Grow();
  world.Grow();
  EXPECT_EQ(world.Take(), (Strings{grow, "sound sfx_grow_tree_stage", grow, "sound sfx_grow_tree_stage"}));
  EXPECT_EQ(economy.GetCurrentTierIndex(), 1);

  // Saved after every grow: a relaunch finds the tree as it was left.
  world.Relaunch(engine::TimeSpan::FromSeconds(1));
  // The relaunch destroyed the controller that `economy` refers to, so from here on the new one is
  // reached through world.economy.
  const auto& tree = *world.economy->MotherTree();
  EXPECT_EQ(tree.CurrentTier, 1);
  EXPECT_EQ(tree.Tree[0]->CurrentStage, 1);
  EXPECT_EQ(tree.Tree[0]->Stages[0].Level, 3);
  EXPECT_EQ(tree.Tree[0]->Stages[1].Level, 2);
  EXPECT_EQ(tree.Tree[1]->Stages[0].Level, 2);
  EXPECT_EQ(world.ActiveNames(), (Strings{"B1", "B4", "C1"}));
  EXPECT_TRUE(world.BranchNamed("B3")->IsActive()) << "rows of branches outside the current stages are kept too";
}

TEST(GameEconomyControllerGrowthTest, UnlockStateFollowsTheQuestRank) {
  ControllerTestWorld world;
  world.Launch();
  auto quests = std::make_shared<FixedRank>();
  GameServices::RegisterService<Quests::IQuestManager>(quests);
  world.Grow();  // B1; next is B2, rank 1
  EXPECT_EQ(world.economy->GetRankToUnlockNextBranch(), 1);
  EXPECT_FALSE(world.economy->GetTreeUpgradeUnlockState());
  // The rank is asked for on every call, so changing it on the registered manager is enough and no
  // event or new launch is needed.
  quests->rank = 1;
  EXPECT_TRUE(world.economy->GetTreeUpgradeUnlockState());
}

TEST(GameEconomyControllerQueryTest, ATrunkCountsUpToItsFirstBranchNotBought) {
  ControllerTestWorld world;
  world.Launch();
  auto& economy = *world.economy;
  // Trunk [B1 not bought, B2 bought], trunk [B3 bought].
  world.BranchNamed("B2")->UpgradeItem(1);
  // Levels are bought directly here, since Grow would take the branches in order and could not
  // leave B1 unbought in front of B2. Two levels at a base profit of 2 make the 4 per cycle
  // expected below.
  world.BranchNamed("B3")->UpgradeItem(2);
  EXPECT_EQ(world.ActiveNames(), Strings{"B3"});
  EXPECT_EQ(economy.GetTierActiveBranches(0).size(), 1u);
  EXPECT_EQ(economy.GetLastActiveBranchProfit(), 4);
  EXPECT_EQ(economy.GetLastActiveBranchProfitPerTier(0), 4);
  EXPECT_EQ(economy.GetLastActiveBranchProfitPerTier(1), 0) << "a tier without an active branch pays nothing";
  EXPECT_EQ(economy.GetNextBranch()->Name(), "B1");

  // Tier indices are checked.
  EXPECT_THROW(static_cast<void>(economy.GetTierActiveBranches(1)), std::out_of_range);
  // The two queries accept different ranges. GetTierActiveBranches takes active tiers, so 1 is
  // refused while TierB is closed. GetLastActiveBranchProfitPerTier takes any tier of the tree: 1
  // gives 0 above, and with two tiers in the configuration 2 is the first index out of range.
  EXPECT_THROW(static_cast<void>(economy.GetTierActiveBranches(-1)), std::out_of_range);
  EXPECT_THROW(static_cast<void>(economy.GetLastActiveBranchProfitPerTier(2)), std::out_of_range);

  // Power rain speeds up the counted branches only.
  economy.PowerRainBonusStarted(4);
  EXPECT_EQ(world.BranchNamed("B3")->TimeRate(), 1);
  // B2's own cycle is 1 second, so a multiplier of 4 would have shown as 0.25. B3 went from 4 to
  // 1.
  EXPECT_EQ(world.BranchNamed("B2")->TimeRate(), 1) << "B2 stands behind B1 and keeps its cycle";
}

TEST(GameEconomyControllerCollectTest, ATouchTakesTheCollectorsCapacityWithItsSoundChargeAndQuest) {
  ControllerTestWorld world;
  world.Launch();
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);  // 5 per 10 s
  auto* view = world.BindView(b1);
  world.Take();

  struct Case {
    double seconds;  // of production before the touch
    Strings expected;
  };
  // The capacity is 100: a stock of 30 is taken whole, 150 leaves 50, an empty branch gives
  // nothing. "charge" stands for power rain's new energy, whatever its value.
  const std::string stuffed = "sound sfx_touch_swipe_branch_stuffed_";
  // The cases run on one branch and build on each other, so their order matters. Sixty seconds are
  // 6 cycles of 5, or 30, taken whole. The second touch then finds the branch empty and gives just
  // a sound, with no charge and no quest. Three hundred seconds are 30 cycles, or 150, of which
  // 100 is taken, leaving the 50 checked after the loop.
  const std::vector<Case> cases = {
      {60, {stuffed, "charge", "SC +30 tree_interactions", "quest Collect/Tree/Collect 30"}},
      {0, {"sound sfx_touch_swipe_branch_empty_"}},
      {300, {stuffed, "charge", "SC +100 tree_interactions", "quest Collect/Tree/Collect 100"}},
  };
  // The journal is emptied before the touch, so lines written while production was running do not
  // count as results of the touch. The charge is cut down to its name because its amount depends
  // on the rain's configuration.
  auto touchLines = [&](const std::function<void()>& touch) {
    world.Take();
    touch();
    Strings got;
    for (auto& line : world.Take()) {
      // The fruit a touch drops is credited too; only the money is looked at here.
      if (line.rfind("Fruit_", 0) == 0) continue;
      got.push_back(line.rfind("charge ", 0) == 0 ? "charge" : line);
    }
    return got;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    if (c.seconds > 0) world.harness.StepSeconds(c.seconds);
    EXPECT_EQ(touchLines([&] { view->Touch(); }), c.expected);
  }
  EXPECT_EQ(b1->ProducedProfit(), 50);

  // Tree tops pay per touch and count no collect; a top of 0 pays nothing.
  const auto& tree = *world.economy->MotherTree();
  EXPECT_EQ(touchLines([&] { tree.Tree[0]->Stages[0].topBranch->ProcessBranchAction(); }),
            (Strings{stuffed, "charge", "SC +7 tree_interactions", "quest Collect/Tree/Collect 7"}));
  // The mirroring top of A2 pays its tier's last active branch: B1, 5 a cycle.
  EXPECT_EQ(touchLines([&] { tree.Tree[0]->Stages[1].topBranch->ProcessBranchAction(); }),
            (Strings{stuffed, "charge", "SC +5 tree_interactions", "quest Collect/Tree/Collect 5"}));
  // A top that pays 0 is silent, unlike an empty branch, which still plays its own sound.
  EXPECT_EQ(touchLines([&] { tree.Tree[1]->Stages[0].topBranch->ProcessBranchAction(); }), Strings{});

  // Touches counted on tier 0 (branches only); the batch goes out with the focus loss.
  world.harness.GetRuntime().SetFocus(false);
  EXPECT_EQ(world.Analytics("SendEvent", "collect_behaviour"), Strings{"collected_tier_dna=1"});
}

TEST(GameEconomyControllerCollectTest, MoneyStepsAndBalanceChanges) {
  ControllerTestWorld world;
  world.Launch();
  auto& economy = *world.economy;
  const auto b1 = world.BranchNamed("B1");
  const auto b2 = world.BranchNamed("B2");
  b1->UpgradeItem(1);
  b2->UpgradeItem(1);
  std::vector<double> cash;
  std::vector<bool> affordable;
  economy.OnChangeCashValue().Add([&](double balance) { cash.push_back(balance); });
  b1->OnSetEnableNextUpgrade().Add([&](bool enabled) { affordable.push_back(enabled); });
  world.Take();

  economy.ProcessMoneyCollected(120);
  economy.ProcessCollectorUpgrade(20);
  economy.ProcessBirdHardCurrencyReward(5);
  // Two branches of 5 per 10 s and 3 per 1 s: (0.5 + 3) x 10 x 2.
  EXPECT_DOUBLE_EQ(economy.GetBirdSoftCurrencyReward(10, 2), 70);
  economy.ProcessBirdSoftCurrencyReward(10, 2);
  economy.CollectFruit("Fruit_Pear", 2);
  // The Collect quest counts money gained in "SC": the 20 spent, the "HC" reward and the fruit
  // each reach the wallet without a quest line. Where there is one, it follows its wallet line.
  EXPECT_EQ(world.Take(), (Strings{"SC +120 tree_interactions", "quest Collect/Tree/Collect 120",
                                   "SC -20 touch_collector_upgrade", "HC +5 little_bird_collect_hc",
                                   "SC +70 little_bird_collect", "quest Collect/Tree/Collect 70",
                                   "Fruit_Pear +2 tree_interactions"}));
  // Only changes of money are passed on, with the new balance; B1's next level costs 107.
  EXPECT_EQ(cash, (std::vector<double>{120, 100, 170}));
  // The next level costs 100 x 1.07 = 107. A balance of 120 covers it, 100 after the collector's
  // upgrade does not, and 170 after the bird's reward does again.
  EXPECT_EQ(affordable, (std::vector<bool>{true, false, true}));

  // A money change that is not a number is refused.
  engine::LogCapture log;
  // If NaN were added, the balance would stay NaN through every later sum, and each comparison
  // with a price would be false. It must therefore be stopped before both the wallet and the
  // quest, which is why the journal has to be empty.
  economy.ProcessMoneyCollected(std::nan(""));
  EXPECT_EQ(world.Take(), Strings{});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "was refused"));
}

TEST(GameEconomyControllerUpgradeTest, AMaxPurchaseGrantsTheLevelsItCharges) {
  ControllerTestWorld world;
  world.Launch();
  auto& economy = *world.economy;
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);
  const auto collector = economy.TouchCollectController();
  collector->UpgradeItem(1);
  // Money exactly one level's price: the single-precision count can come out 0 while the price
  // asked is one level's. The panel charges GetMaxUpgradeCost, then grants UpgradeTillMax.
  const std::vector<std::pair<std::string, IUpgradable*>> items = {{"branch", b1.get()}, {"touch collector", collector.get()}};
  for (const auto& [name, item] : items) {
    SCOPED_TRACE(name);
    // Each round buys a level and so sets a new price. Repeating it tries the exact-money case on
    // several amounts, as rounding may go wrong for one price and not for another.
    for (int round = 0; round < 3; ++round) {
      const double money = item->GetUpgradeCost();
      const double oneLevel = item->GetUpgradeCostForN(1);
      // The charge is worked out before the purchase, in the order the panel uses. After
      // UpgradeTillMax the item stands a level higher, and the same call would answer for another
      // price.
      const double charge = item->GetMaxUpgradeCost(money);
      const int before = item->UpgradeLevel();
      item->UpgradeTillMax(money);
      EXPECT_EQ(item->UpgradeLevel(), before + 1);
      EXPECT_EQ(charge, oneLevel);
    }
  }
}

TEST(GameEconomyControllerPowerRainTest, TheRainMultipliesTouchAndCyclesOnceWhateverItsRestarts) {
  ControllerTestWorld world;
  world.Launch();
  auto& economy = *world.economy;
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);
  world.BindView(b1);
  const auto collector = std::static_pointer_cast<MoneyCollector>(economy.TouchCollectController());
  // Each call adds charge until the rain is ready. The upper bound keeps the test from hanging if
  // that state is never reached; the checks after MakeRain would then fail instead.
  for (int i = 0; i < 100000 && world.rain->GetPowerRainState() != Plumvale2::PowerRain::PowerRainState::Ready; ++i)
    world.rain->UpdatePowerRainCharge();
  world.rain->MakeRain();
  // The multiplier comes from the copied power rain configuration. The numbers below assume 2,
  // giving a capacity of 100 x 2 = 200 and a cycle of 10 / 2 = 5 seconds, so the test stops here
  // if the file says otherwise.
  ASSERT_EQ(world.rain->BonusMultiplier, 2);
  EXPECT_EQ(collector->GetHandCapacity(), 200);
  EXPECT_EQ(b1->TimeRate(), 5);

  // Focus regained during the rain: the power-rain panel restarts its timers, which raises the
  // start again.
  world.rain->CheckPowerRainTimers();
  world.rain->CheckPowerRainTimers();
  // Had each restart multiplied the current values again, the capacity would now be 800 and the
  // cycle 1.25 seconds.
  EXPECT_EQ(collector->GetHandCapacity(), 200);
  EXPECT_EQ(b1->TimeRate(), 5);

  // A quit during the rain stores the short cycle; a relaunch after the rain restores the config's.
  const engine::DateTime quit = engine::UtcClock::Now();
  // The steps of Relaunch are written out here because the stored row has to be read after the
  // services open and before Init, which puts the configured cycle back. An hour away is enough
  // for the rain to be over.
  world.harness.Restart();
  world.Close();
  KorvixGames::ThreadingUtility::ResetForTests();
  world.OpenServices(quit + engine::TimeSpan::FromHours(1));
  float stored = 0;
  for (const auto& row : world.Rows<BranchDRM>())
    if (row.Id == "B1") stored = row.TimeRate;
  EXPECT_EQ(stored, 5);
  world.CreateEconomy();
  world.harness.Await(world.economy->Init());
  EXPECT_EQ(world.BranchNamed("B1")->TimeRate(), 10);
  EXPECT_EQ(std::static_pointer_cast<MoneyCollector>(world.economy->TouchCollectController())->GetHandCapacity(), 100);
}

TEST(GameEconomyControllerPowerRainTest, TheRainsEndBringsEverythingBack) {
  ControllerTestWorld world;
  world.Launch();
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);
  world.BindView(b1);
  for (int i = 0; i < 100000 && world.rain->GetPowerRainState() != Plumvale2::PowerRain::PowerRainState::Ready; ++i)
    world.rain->UpdatePowerRainCharge();
  world.rain->MakeRain();
  world.harness.StepSeconds(31);
  // Confirms that 31 seconds were enough to end the rain. Without this, a longer duration in the
  // configuration would look like a failure to restore the capacity and the cycle.
  ASSERT_NE(world.rain->CurrentState(), Plumvale2::PowerRain::PowerRainState::Raining);
  EXPECT_EQ(std::static_pointer_cast<MoneyCollector>(world.economy->TouchCollectController())->GetHandCapacity(), 100);
  EXPECT_EQ(b1->TimeRate(), 10);
}

TEST(GameEconomyControllerOfflineTest, TimeAwayIsWholeSecondsHalvesToEvenNeverNegative) {
  // The two halves together settle the rounding rule: cutting off would give 2 and 3, rounding
  // halves up would give 3 and 4, and rounding to even gives 2 and 4. The negative case is a clock
  // set back while the game was closed, which counts as no time away.
  const std::vector<std::pair<double, int>> cases = {{21600, 21600}, {2.5, 2}, {3.5, 4}, {-10, 0}};
  for (const auto& [away, expected] : cases) {
    SCOPED_TRACE(away);
    ControllerTestWorld world;
    world.Launch();
    world.Relaunch(engine::TimeSpan::FromSeconds(away));
    EXPECT_EQ(world.economy->GetTotalTimePassedOffline(), expected);
  }
}

TEST(GameEconomyControllerOfflineTest, OfflineProfitStaysOnTheBranchesAndTheVideoDoublesIt) {
  ControllerTestWorld world;
  world.Launch();
  // A whole second on the wall clock, so the stored clocks lose nothing; ahead of the clock,
  // however long loading took, since a clock set back would count as such.
  engine::UtcClock::SetFake(kStart.AddSeconds(std::ceil((engine::UtcClock::Now() - kStart).TotalSeconds()) + 100));
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);
  world.BindView(b1);
  world.harness.StepSeconds(60);
  ASSERT_EQ(b1->ProducedProfit(), 30);

  world.Relaunch(engine::TimeSpan::FromHours(6));
  auto& economy = *world.economy;
  // A new lookup is needed because b1 still holds the branch of the closed economy, which no
  // longer receives anything.
  const auto again = world.BranchNamed("B1");
  // 6 h of 10 s cycles at 5 each, on top of the 30 left on the branch.
  EXPECT_EQ(economy.GetTotalOfflineProfit(), 10800);
  EXPECT_EQ(again->ProducedProfit(), 10830);
  EXPECT_EQ(world.credits->GetCreditValue("SC"), 0) << "offline money waits on the branches";
  economy.ProcessOfflineReward();
  // Six hours are 21600 seconds, or 2160 cycles of 5, which makes 10800. The first payment was
  // added during Init to the 30 already stored; this call adds the same 10800 again, so 10830
  // becomes 21630. The wallet gets its share only when the branch is touched.
  EXPECT_EQ(again->ProducedProfit(), 21630);
}

TEST(GameEconomyControllerFocusTest, FocusLossAndQuitSaveTheActiveBranchesFocusGainSavesNothing) {
  ControllerTestWorld world;
  world.Launch();
  const auto b1 = world.BranchNamed("B1");
  b1->UpgradeItem(1);
  world.BindView(b1);
  // Reading the file takes frames, and so game time: what is compared is the branch's money at
  // the moment of the change of focus.
  auto storedProfit = [&] {
    for (const auto& row : world.Rows<BranchDRM>())
      if (row.Id == "B1") return row.ProducedProfit;
    // No branch here can hold a negative amount, so a missing row fails the comparison instead of
    // passing for a stored 0.
    return -1.0;
  };
  world.harness.StepSeconds(20);
  ASSERT_EQ(b1->ProducedProfit(), 10);
  EXPECT_EQ(storedProfit(), 0) << "production alone writes nothing";

  world.harness.StepSeconds(20);
  // Taken before the focus changes and before the row is read, since reading lets the branch go on
  // producing.
  const double atLoss = b1->ProducedProfit();
  world.harness.GetRuntime().SetFocus(false);
  EXPECT_EQ(storedProfit(), atLoss);
  EXPECT_EQ(world.Analytics("SendEvent", "collect_behaviour").size(), 1u);

  world.harness.StepSeconds(20);
  world.harness.GetRuntime().SetFocus(true);
  world.harness.StepSeconds(20);
  EXPECT_EQ(storedProfit(), atLoss);
  EXPECT_EQ(world.Analytics("SendEvent", "collect_behaviour").size(), 1u);

  const double atQuit = b1->ProducedProfit();
  // Makes sure the branch has earned more since the focus was lost. If the two amounts were equal,
  // the check after the relaunch would pass on the old row even if the quit had saved nothing.
  ASSERT_GT(atQuit, atLoss);
  world.Relaunch(engine::TimeSpan::FromSeconds(0));
  EXPECT_EQ(world.BranchNamed("B1")->ProducedProfit(), atQuit) << "the quit saved the branch";
}

TEST(GameEconomyControllerFocusTest, DisposeLeavesTheApplicationWalletAndRainAlone) {
  ControllerTestWorld world;
  world.Launch();
  int cashChanges = 0;
  world.economy->OnChangeCashValue().Add([&](double) { ++cashChanges; });
  // The world keeps the controller alive after this call, so the silence that follows comes from
  // the handlers being removed and not from the object being gone. The wallet, the application and
  // the rain are then each set off in turn, and none may reach the economy: no cash event, no
  // analytics batch, and a touch capacity still at 100 although the rain has started.
  world.economy->Reset();
  world.credits->AddCredits("SC", 5, "tree_interactions");
  world.harness.GetRuntime().SetFocus(false);
  for (int i = 0; i < 100000 && world.rain->GetPowerRainState() != Plumvale2::PowerRain::PowerRainState::Ready; ++i)
    world.rain->UpdatePowerRainCharge();
  world.rain->MakeRain();  // raises the rain's start
  EXPECT_EQ(cashChanges, 0);
  EXPECT_EQ(world.Analytics("SendEvent", "collect_behaviour").size(), 0u);
  EXPECT_EQ(std::static_pointer_cast<MoneyCollector>(world.economy->TouchCollectController())->GetHandCapacity(), 100);
}

}  // namespace
}  // namespace GameEconomy
