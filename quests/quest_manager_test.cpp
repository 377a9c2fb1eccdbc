/*
 * Drives the quest manager over a SQLite file, an event bus and the analytics service, with fakes
 * that record results, journal analytics calls and count database requests. A test starts a
 * manager, sends actions over the bus, claims quests, and then compares quest state, stored rows
 * and the journal. Restart closes the file and loads it again, so what it finds afterwards was
 * really stored. The expected numbers follow from the goal amounts in kConfig.
 */
#include "quests/quest_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "foundation/analytics_service.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "foundation/kx_event_manager.h"
#include "quests/branch_quest_goal.h"
#include "quests/game_quest_kinds.h"
#include "quests/quest.h"
#include "quests/quest_rank_config.h"
#include "quests/quests_rank_scriptable_object.h"
#include "storage/database_provider.h"
#include "storage/fake_database.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"
#include "storage/sqlite_connection.h"

namespace Quests {
namespace {

namespace fs = std::filesystem;
using Events::QuestActionEvent;
using KorvixGames::AnalyticsService;
using KorvixGames::Database::DatabaseProvider;
using Persistence::QuestsRankDRM;
using Persistence::QuestsRankScriptableObject;
using plumtest::FakeAnalyticsSystem;

// Rank 0 holds a hidden quest nobody claims; rank 1's touch quest and rank 2's collect_total
// are retroactive observers from the start; rank 2 is the last configured rank.
constexpr const char* kConfig = R"({
  "Ranks": [
    { "Quests": { "QuestEntries": [
        { "QuestId": "open", "ActType": {"Act": "Open"}, "Context": {"Context": "GameScene"},
          "GoalConfig": {"Goal": "OpenForTheFirstTime"}, "Amount": 1,
          "QuestResults": [ {"$type": "FamePointsQuestResultEntry", "ResultCommand": "FamePoints", "FamePointsAmount": 5} ] },
        { "QuestId": "collect", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"},
          "GoalConfig": {"Goal": "Collect"}, "Amount": 100, "QuestResults": [ {"ResultCommand": "Default"} ] },
        { "QuestId": "hidden_collect", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"},
          "GoalConfig": {"Goal": "Collect"}, "Amount": 1000, "IsHiddenFromUI": true } ] },
      "QuestResults": [ {"ResultCommand": "AppReview"} ] },
    { "Quests": { "QuestEntries": [
        { "$type": "ProgressionQuestEntry", "QuestId": "touch", "ActType": {"Act": "Upgrade"},
          "Context": {"Context": "Touch"}, "GoalConfig": {"Goal": "UpgradeTouch"}, "Amount": 5,
          "HasRetroactiveProgress": true },
        { "QuestId": "grow", "ActType": {"Act": "Upgrade"}, "Context": {"Context": "Tree"},
          "GoalConfig": {"Goal": "GrowTree"}, "Amount": 1 } ] } },
    { "Quests": { "QuestEntries": [
        { "QuestId": "collect_total", "ActType": {"Act": "Collect"}, "Context": {"Context": "Tree"},
          "GoalConfig": {"Goal": "Collect"}, "Amount": 500, "IsHiddenFromUI": true, "HasRetroactiveProgress": true },
        { "$type": "ProgressionQuestEntry", "QuestId": "branch", "ActType": {"Act": "Upgrade"},
          "Context": {"Context": "Tree"}, "GoalConfig": {"$type": "BranchQuestGoalConfig", "Goal": "Upgrade", "BranchId": "B1"},
          "Amount": 10 } ] },
      "QuestResults": [ {"$type": "FamePointsQuestResultEntry", "ResultCommand": "FamePoints", "FamePointsAmount": 5} ] }
  ]
})";

// Records what the library hands to the game, with the rank at that moment.
class RecordingResults final : public IQuestResultManager {
 public:
  struct Call {
    std::string kind;
    std::vector<std::string> commands;
    // -1 when the call comes before the fixture holds a manager.
    int rankAtCall;
  };
  void ProcessQuestResults(const QuestResultList& results) override { Record("quest", results); }
  void ProcessRankResults(const QuestResultList& results) override { Record("rank", results); }

  std::function<int()> currentRank;
  // What a paying result writes (the wallet, in the game).
  std::function<void()> pay;
  std::vector<Call> calls;

 private:
  // Paying comes first, so its write is issued inside whatever request the manager has open. The
  // call is recorded even if that write is refused later.
  void Record(const char* kind, const QuestResultList& results) {
    if (pay) pay();
    Call call{kind, {}, currentRank ? currentRank() : -1};
    for (const auto& r : results) call.commands.push_back(r->ResultCommand);
    calls.push_back(std::move(call));
  }
};

QuestActionEvent Action(const std::string& act, const std::string& context, const std::string& goal, double amount,
                        const std::string& branch = "") {
  QuestActionEvent e;
  e.Act = std::make_shared<const QuestActType>(act);
  e.Context = std::make_shared<const QuestContext>(context);
  // A branch makes the goal a BranchQuestGoal, which the configured "branch" quest needs; the
  // other quests are sent a plain goal.
  if (branch.empty()) {
    e.Goal = std::make_shared<const QuestGoal>(goal);
  } else {
    e.Goal = std::make_shared<const Plumvale2::GameQuests::BranchQuestGoal>(goal, branch);
  }
  e.Amount = amount;
  return e;
}

// Holds one simulated installation. The results recorder and the analytics service live through a
// Restart, while the manager, the provider and the bus are replaced.
class QuestManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    resources = env.Folder() / "resources";
    fs::create_directories(resources);
    engine::Application::SetDataPath(resources);
    // The configuration must be on disk before Start, because creating a manager fails without it.
    WriteConfig(kConfig);
    Plumvale2::GameQuests::GameQuestKinds::Register(Persistence::QuestConfigKinds::Registered());
    analytics->AddAnalyticsSystem(backend);
    // Reads the manager member at call time, so the same hook serves the manager that a Restart
    // creates.
    results->currentRank = [this] { return manager ? manager->QuestsRank() : -1; };
  }
  void TearDown() override { Close(); }

  // The temporary stream closes at the end of the statement, so the text is flushed before
  // anything reads the file.
  void WriteConfig(const std::string& text) const { std::ofstream(resources / "QuestRankConfig.json") << text; }

  engine::Task<std::shared_ptr<QuestManager>> CreateManager(std::vector<QuestType> types) {
    // The provider is reused until Close drops it; after that the next call opens the same file
    // again. The counting wrapper is new on each call, so its counts belong to one manager.
    if (!provider) {
      provider = DatabaseProvider::Create("GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
                                          KorvixGames::Database::DataMigrationOptions::Ignore, false);
    }
    database = std::make_shared<plumtest::FakeDatabase>(provider->GetDatabase(false));
    return QuestManager::Create(bus, database, std::move(types), results, analytics);
  }

  void Start(std::vector<QuestType> types = Plumvale2::GameQuests::GameQuestKinds::QuestTypes()) {
    manager = harness.Await(CreateManager(std::move(types)));
  }

  // Drops the manager and closes the database after its queued writes.
  void Close() {
    // The manager goes first, since its destructor still takes down the persistence layer that
    // uses this database. A null provider means there is nothing left to close, so TearDown can
    // follow a Restart or a plain Start alike.
    manager.reset();
    if (provider) {
      std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
      provider.reset();
    }
  }

  // The player closes the game and opens it again.
  void Restart() {
    Close();
    harness.Restart();
    // A new bus carries no listeners over from the earlier run. The journal is cleared before
    // Start, so the next TakeLog begins with what loading reports.
    bus = std::make_shared<KXUnity::Events::KXEventManager>();
    journal->clear();
    Start();
  }

  std::vector<QuestsRankDRM> RankRows() {
    // Asks the provider's own database, so these reads pass by the counting wrapper.
    return harness.Await(provider->GetDatabase(false)->GetTable<QuestsRankDRM>());
  }

  void Send(const QuestActionEvent& e) { bus->DispatchEvent(e); }

  // Searches the current rank's list only. An observer of a later rank, or a quest that left the
  // list when claimed, gives null.
  std::shared_ptr<IQuest> QuestById(const std::string& id) const {
    for (const auto& quest : manager->Quests())
      if (quest->QuestId() == id) return quest;
    return nullptr;
  }

  std::vector<std::string> QuestIds() const {
    std::vector<std::string> ids;
    for (const auto& quest : manager->Quests()) ids.push_back(quest->QuestId());
    return ids;
  }

  // The panel shows every quest that is neither hidden nor claimed.
  void ShowAll() {
    for (const auto& quest : manager->Quests())
      if (!quest->IsHiddenFromUI() && !quest->IsCompleted()) quest->SetVisibility(true);
  }

  void Claim(const std::string& id) {
    // The pointer is held by value because a successful claim takes the quest out of the manager's
    // list. A failed assertion leaves only this helper, and the test goes on.
    const auto quest = QuestById(id);
    ASSERT_NE(quest, nullptr) << id;
    quest->TryActivateResults();
  }

  // One line per analytics call: "event name k=v ..." or "property name=value".
  std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (const auto& call : *journal) {
      if (call.operation == "SetUserProperty") {
        lines.push_back("property " + call.name + "=" + call.value);
      } else {
        std::string line = "event " + call.name;
        for (const auto& p : call.parameters) line += " " + p.ToString();
        lines.push_back(line);
      }
    }
    // Emptied on each take, so a check sees just the calls made since the one before.
    journal->clear();
    return lines;
  }

  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  fs::path resources;
  std::shared_ptr<KXUnity::Events::KXEventManager> bus = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<FakeAnalyticsSystem::Journal> journal = std::make_shared<FakeAnalyticsSystem::Journal>();
  std::shared_ptr<FakeAnalyticsSystem> backend = std::make_shared<FakeAnalyticsSystem>("backend", journal);
  std::shared_ptr<AnalyticsService> analytics =
      std::make_shared<AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  std::shared_ptr<RecordingResults> results = std::make_shared<RecordingResults>();
  std::shared_ptr<DatabaseProvider> provider;
  // The provider's database, its requests counted.
  std::shared_ptr<plumtest::FakeDatabase> database;
  std::shared_ptr<QuestManager> manager;
};

TEST_F(QuestManagerTest, OneRankFromFirstStartToRankUp) {
  Start();
  EXPECT_EQ(QuestsRankScriptableObject::Shared()->RankLevel, 0);
  ASSERT_EQ(RankRows().size(), 1u);
  EXPECT_EQ(RankRows()[0].Rank, 0);
  EXPECT_FALSE(RankRows()[0].IsCompleted || RankRows()[0].HasClaimedResult || RankRows()[0].HasPendingPreviousResults);
  // Kept to show later that a new rank refills this list and does not replace it.
  const auto* listBefore = &manager->Quests();

  ShowAll();
  Send(Action("Open", "GameScene", "OpenForTheFirstTime", 1));
  Send(Action("Collect", "Tree", "Collect", 60));
  // 60 + 50 = 110 passes the goal of 100, so this second event completes "collect".
  // "hidden_collect" stands at 110 of 1000 and stays open.
  Send(Action("Collect", "Tree", "Collect", 50));
  Send(Action("Upgrade", "Touch", "UpgradeTouch", 2));  // counted by rank 1's observer
  Send(Action("Upgrade", "Touch", "UpgradeTouch", 3));
  Claim("open");
  Claim("collect");
  // Claimed quests leave the list during the session. After a restart they are listed again, as
  // RestartInTheMiddleOfARank shows.
  EXPECT_EQ(QuestIds(), (std::vector<std::string>{"hidden_collect"}));
  EXPECT_TRUE(manager->IsNextRankAvailable());

  bool calledBack = false;
  manager->ProcessRankResults([&] {
    calledBack = true;
    // By the time the callback runs, the new rank and its quests are already in place.
    EXPECT_EQ(manager->QuestsRank(), 1);
    EXPECT_EQ(QuestIds(), (std::vector<std::string>{"touch", "grow"}));
  });
  EXPECT_TRUE(calledBack);

  // The three starts with was_visible=0 come from loading, and the two with was_visible=1 from
  // ShowAll, which passes over the hidden quest. No completion of "touch" appears, since it stands
  // at 3 of 5.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "property quest_rank=0",
                           "event quest_rank_started rank_level=0",
                           "event quest_started quest_id=open was_visible=0",
                           "event quest_started quest_id=collect was_visible=0",
                           "event quest_started quest_id=hidden_collect was_visible=0",
                           "event quest_started quest_id=open was_visible=1",
                           "event quest_started quest_id=collect was_visible=1",
                           "event quest_completed quest_id=open",
                           "event quest_completed quest_id=collect",
                           "property last_completed_quest=open",
                           "event quest_claimed quest_id=open",
                           "property last_completed_quest=collect",
                           "event quest_claimed quest_id=collect",
                           // The hidden quest is still open, and the rank is done all the same.
                           "event quest_rank_completed rank_level=0",
                           "event quest_rank_claimed rank_level=0",
                           "property quest_rank=1",
                           "event quest_rank_started rank_level=1",
                           "property quest_rank=1",
                           "event quest_rank_started rank_level=1",
                           "event quest_started quest_id=touch was_visible=0",
                           "event quest_started quest_id=grow was_visible=0",
                       }));

  ASSERT_EQ(results->calls.size(), 3u);
  EXPECT_EQ(results->calls[0].commands, (std::vector<std::string>{"FamePoints"}));
  EXPECT_EQ(results->calls[1].commands, (std::vector<std::string>{"Default"}));
  EXPECT_EQ(results->calls[2].kind, "rank");
  EXPECT_EQ(results->calls[2].commands, (std::vector<std::string>{"AppReview"}));
  EXPECT_EQ(results->calls[2].rankAtCall, 0);  // the rank's results run before it advances

  // The same list object, refilled: nothing of rank 0 is left in it.
  EXPECT_EQ(&manager->Quests(), listBefore);
  // The observer came in as the same object: its last progress is not stored.
  const auto touch = QuestById("touch");
  // A progression quest takes the sent amount as its new progress and does not add it up: 2 and
  // then 3 gives 3, with 2 kept as the last progress. A sum would have been 5 and would have
  // reached the goal.
  EXPECT_DOUBLE_EQ(touch->Progress(), 3);
  EXPECT_DOUBLE_EQ(touch->LastProgress(), 2);
  EXPECT_EQ(QuestsRankScriptableObject::Shared()->RankLevel, 1);

  const auto rows = RankRows();
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    // Rank 0's row is finished and claimed, while the row for rank 1 has just been added with its
    // flags unset.
    EXPECT_EQ(row.IsCompleted, row.Rank == 0);
    EXPECT_EQ(row.HasClaimedResult, row.Rank == 0);
    EXPECT_FALSE(row.HasPendingPreviousResults);
  }
}

// Covers the order of delivery. The handlers are added to the current quests only, so the
// observer's turn shows up in the journal and not in the order list.
TEST_F(QuestManagerTest, ActionsReachCurrentQuestsLastFirstThenObservers) {
  Start();
  ShowAll();
  std::vector<std::string> order;
  for (const auto& quest : manager->Quests())
    quest->OnQuestProgression().Add([&order](const std::string& id, double) { order.push_back(id); });
  journal->clear();
  // 600 passes the goals of "collect" (100) and "collect_total" (500) in one step but not that of
  // "hidden_collect" (1000), hence two completions below.
  Send(Action("Collect", "Tree", "Collect", 600));
  EXPECT_EQ(order, (std::vector<std::string>{"hidden_collect", "collect"}));
  // The hidden observer of rank 2 counts too, after the current quests, and reaches its goal.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"event quest_completed quest_id=collect",
                                                 "event quest_completed quest_id=collect_total"}));
}

// Overseers collect every frame, far faster than a file takes commits: however many collections
// come while the worker is busy, each quest has one write waiting, and it stores the newest count.
TEST_F(QuestManagerTest, CollectionsFasterThanTheFileKeepOneWriteWaitingPerQuest) {
  Start();
  ShowAll();
  // Loading and showing the quests may already have written rows, so only the difference is
  // checked.
  const int before = database->writes["QuestDRM"];
  KorvixGames::Database::SQLDatabase::HoldRequests(true);
  // Each event moves three quests, which makes 900 progress changes, yet three writes are
  // expected.
  for (int i = 0; i < 300; ++i) Send(Action("Collect", "Tree", "Collect", 1));
  // Lifted before Restart, because closing the database lets the queued writes finish first.
  KorvixGames::Database::SQLDatabase::HoldRequests(false);
  EXPECT_EQ(database->writes["QuestDRM"] - before, 3) << "collect, hidden_collect and rank 2's collect_total";

  Restart();
  // Progress is not capped at the goal: "collect" needs 100 and is stored with 300.
  EXPECT_DOUBLE_EQ(QuestById("collect")->Progress(), 300);
  EXPECT_DOUBLE_EQ(QuestById("hidden_collect")->Progress(), 300);
}

// Covers what survives a restart: the claim, partial progress, and the count of an observer whose
// rank has not come yet.
TEST_F(QuestManagerTest, RestartInTheMiddleOfARank) {
  Start();
  ShowAll();
  Send(Action("Open", "GameScene", "OpenForTheFirstTime", 1));
  Send(Action("Collect", "Tree", "Collect", 40));
  Send(Action("Upgrade", "Touch", "UpgradeTouch", 4));
  Claim("open");

  Restart();
  EXPECT_EQ(manager->QuestsRank(), 0);
  // "open" was claimed before the restart and is loaded all the same; its stored claim shows in
  // IsCompleted.
  EXPECT_EQ(QuestIds(), (std::vector<std::string>{"open", "collect", "hidden_collect"}));
  EXPECT_TRUE(QuestById("open")->IsCompleted());
  EXPECT_DOUBLE_EQ(QuestById("collect")->Progress(), 40);
  EXPECT_DOUBLE_EQ(QuestById("hidden_collect")->Progress(), 40);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "property quest_rank=0",
                           "event quest_rank_started rank_level=0",
                           "event quest_started quest_id=open was_visible=0",
                           "event quest_started quest_id=collect was_visible=0",
                           "event quest_started quest_id=hidden_collect was_visible=0",
                       }));

  // Stored as active: being shown again starts nothing. The claimed quest stays in the list,
  // and the last open shown quest still completes the rank.
  ShowAll();
  // The stored 40 plus 60 makes exactly 100, which is enough to complete the quest.
  Send(Action("Collect", "Tree", "Collect", 60));
  Claim("collect");
  // The rank is reported as completed but not as claimed, since ProcessRankResults has not run
  // yet.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "event quest_completed quest_id=collect",
                           "property last_completed_quest=collect",
                           "event quest_claimed quest_id=collect",
                           "event quest_rank_completed rank_level=0",
                       }));

  // The callback is optional, so null is accepted.
  manager->ProcessRankResults(nullptr);
  Restart();
  EXPECT_EQ(manager->QuestsRank(), 1);
  EXPECT_EQ(QuestIds(), (std::vector<std::string>{"touch", "grow"}));
  // The 4 was sent while rank 0 was current and has come through two restarts and a rank change.
  EXPECT_DOUBLE_EQ(QuestById("touch")->Progress(), 4);
}

TEST_F(QuestManagerTest, HiddenClaimRunsResultsWithoutReporting) {
  Start();
  ShowAll();
  // 1000 also completes "collect" and "collect_total", so the journal is cleared before the claim
  // to leave only what the claim itself reports.
  Send(Action("Collect", "Tree", "Collect", 1000));
  journal->clear();
  Claim("hidden_collect");
  EXPECT_TRUE(TakeLog().empty());
  // "hidden_collect" has no configured results, yet its claim still reaches the result manager
  // once.
  ASSERT_EQ(results->calls.size(), 1u);
  EXPECT_EQ(results->calls[0].kind, "quest");
  EXPECT_EQ(QuestIds(), (std::vector<std::string>{"open", "collect"}));

  Restart();
  EXPECT_TRUE(QuestById("hidden_collect")->IsCompleted());
}

TEST_F(QuestManagerTest, PastTheLastRankIsTheMaximum) {
  Start();
  const auto claimEverything = [this] {
    ShowAll();
    // Walks a copy, because each claim removes a quest from the manager's own list.
    for (const auto& quest : std::vector<std::shared_ptr<IQuest>>(manager->Quests())) {
      // Builds the action from the quest's own act, context, goal and goal amount, so one event is
      // enough to complete it. Only "branch" also needs its branch id to match.
      Send(Action(quest->ActType()->Act, quest->Context()->Context, quest->Goal()->Goal, quest->GoalAmount(),
                  quest->QuestId() == "branch" ? "B1" : ""));
      quest->TryActivateResults();
    }
    manager->ProcessRankResults(nullptr);
  };
  claimEverything();  // rank 0 -> 1
  claimEverything();  // rank 1 -> 2, the last configured rank
  EXPECT_EQ(manager->QuestsRank(), 2);
  EXPECT_FALSE(manager->IsNextRankAvailable());
  claimEverything();  // rank 2 -> 3: past the last, no quests
  // The last configured rank has index 2, so 3 stands for having finished them all.
  EXPECT_EQ(manager->QuestsRank(), 3);
  EXPECT_TRUE(manager->Quests().empty());

  journal->clear();
  bool calledBack = false;
  // Nothing is left to advance to: the rank stays at 3 and nothing is reported, but the callback
  // still runs.
  manager->ProcessRankResults([&] { calledBack = true; });
  EXPECT_TRUE(calledBack);
  EXPECT_EQ(manager->QuestsRank(), 3);
  EXPECT_TRUE(TakeLog().empty());

  Restart();
  manager->ProcessRankResults(nullptr);
  EXPECT_EQ(manager->QuestsRank(), 3);
  EXPECT_EQ(QuestsRankScriptableObject::Shared()->RankLevel, 3);
  // One row each for ranks 0 to 2, and one for rank 3, which has no configured quests.
  EXPECT_EQ(RankRows().size(), 4u);
  EXPECT_FALSE(manager->IsNextRankAvailable());
}

TEST_F(QuestManagerTest, UnregisteredQuestClassIsLeftOut) {
  engine::LogCapture log;
  // With only the plain quest class registered, "touch" cannot be built. It belongs to rank 1 but
  // is a retroactive observer, so the start already tries it and logs the error. Rank 0 needs only
  // plain quests and loads in full.
  Start({QuestType::Of<Quest>()});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "QuestPersistenceManager: Quest could not be created."));
  EXPECT_EQ(QuestIds(), (std::vector<std::string>{"open", "collect", "hidden_collect"}));
}

TEST_F(QuestManagerTest, CreationFailsWithoutConfiguration) {
  fs::remove(resources / "QuestRankConfig.json");
  auto task = CreateManager(Plumvale2::GameQuests::GameQuestKinds::QuestTypes());
  // The step limit turns a task that never ends into a failed assertion and not a hanging test.
  for (int i = 0; i < 100 && !task.IsCompleted(); ++i) harness.Step();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(
      {
        try {
          task.Result();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), Persistence::QuestRankConfig::kMissingMessage);
          // Thrown on after the message check, so that the outer EXPECT_THROW sees the exception
          // too.
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(QuestManagerTest, ResetStopsListening) {
  Start();
  ShowAll();
  manager->Reset();
  Send(Action("Collect", "Tree", "Collect", 10));
  // The list is still readable after Reset, and the 10 just sent was not counted.
  EXPECT_DOUBLE_EQ(QuestById("collect")->Progress(), 0);
}

// A row a paying result writes.
struct RewardRow {
  std::string Id;
  int Amount = 0;
  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &RewardRow::Id), Column("Amount", &RewardRow::Amount));
  }
};

// Shows that a claim and the writes of its results share one request. A trigger refuses the reward
// at will, and the stored rows tell whether the claim went with it.
TEST_F(QuestManagerTest, AClaimIsStoredWithWhatItsResultsWriteOrNotAtAll) {
  Start();
  const std::string file = (harness.PersistentDataPath() / "GameDatabase.db").string();
  {
    // The reward cannot be written, as on a full disk.
    KorvixGames::Database::SqliteConnection setup(file);
    // The table is made by hand so that the trigger can be attached before the first reward is
    // written. Its columns match RewardRow.
    setup.Execute("create table RewardRow(Id varchar primary key not null, Amount integer)");
    // An insert now fails with the text 'disk full', which the log check below looks for.
    setup.Execute("create trigger Refuse before insert on RewardRow begin select raise(abort, 'disk full'); end");
  }
  int paid = 0;
  // Each payment uses the same primary key with a rising amount, so the stored Amount tells which
  // payment got through.
  results->pay = [&] { static_cast<void>(database->InsertData(RewardRow{"reward", ++paid})); };
  auto claimed = [&](const std::string& id) {
    // Reads the stored rows and not the quest objects, since only the file shows whether the claim
    // was kept. A quest without a row counts as not claimed.
    for (const auto& row : harness.Await(provider->GetDatabase(false)->GetTable<Persistence::QuestDRM>()))
      if (row.QuestId == id) return row.HasActivatedResult;
    return false;
  };
  engine::LogCapture log;
  ShowAll();
  Send(Action("Open", "GameScene", "OpenForTheFirstTime", 1));
  Send(Action("Collect", "Tree", "Collect", 100));
  Claim("open");
  // The result did run; it is its write that was refused.
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(claimed("open")) << "the claim went with its refused reward";
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "disk full"));

  {
    KorvixGames::Database::SqliteConnection setup(file);
    setup.Execute("drop trigger Refuse");
  }
  Claim("collect");
  EXPECT_TRUE(claimed("collect"));
  const auto rewards = harness.Await(provider->GetDatabase(false)->GetTable<RewardRow>());
  // One row with amount 2: the first payment left nothing behind, so the second could use the same
  // key.
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].Amount, 2);

  // The rank's claim, likewise: refused, the rank rows stay as they were.
  {
    KorvixGames::Database::SqliteConnection setup(file);
    setup.Execute("create trigger Refuse before insert on RewardRow begin select raise(abort, 'disk full'); end");
  }
  manager->ProcessRankResults(nullptr);
  // The manager has moved on to rank 1 in memory, while the file still holds its single,
  // uncompleted row for rank 0.
  EXPECT_EQ(manager->QuestsRank(), 1);
  const auto ranks = RankRows();
  ASSERT_EQ(ranks.size(), 1u);
  EXPECT_FALSE(ranks[0].IsCompleted);
}

}  // namespace
}  // namespace Quests
