/*
 * Runs the wallet against a real database file in the test folder, with the configuration and the
 * analytics backend faked. Game time moves only through Step or a Runtime frame, which makes the 5
 * s save delay exact, while Wait lets database work finish without advancing it. Results are read
 * from four places: the wallet itself, the change events, the journal of sent analytics events and
 * the stored rows. Start clears the journal and the request counter after loading, so the tests
 * count only what they cause themselves.
 */
#include "storage/credits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/utc_clock.h"
#include "foundation/analytics_service.h"
#include "foundation/analytics_settings_provider.h"
#include "foundation/application_state_relay.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "storage/credits_dao.h"
#include "storage/database_provider.h"
#include "storage/fake_credits_config_provider.h"
#include "storage/fake_database_provider.h"
#include "storage/sql_database.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"

namespace KorvixGames {
namespace {

namespace fs = std::filesystem;
using Database::DatabaseProvider;
using Database::IDatabase;
using plumtest::FakeDatabaseProvider;

// One sent "kx_virtual_transaction" event, with the fields in the order of its parameters.
struct Transaction {
  std::string id;
  std::string credit;
  double current;
  double delta;
  std::string source;
};

// Holds the wallet and its surroundings for one test. The database is opened lazily by Build and
// stays open until CloseDatabase, so a second wallet can be built on the same connection or, after
// Restart, on a new one.
class CreditsTest : public testing::Test {
 protected:
  plumtest::TestEnvironment env;

  void SetUp() override {
    engine::Application::ResetForTests();
    engine::Application::SetConfigPath(env.Folder() / "config");
    engine::TimeDriver::Reset();
    engine::UtcClock::UseFake(engine::DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc));
    analytics->AddAnalyticsSystem(backend);
    settings->SetAnalytics(analytics);
    // AddCredits at these placements is summed up rather than reported at once; placements such as
    // "shop" or "quest_reward" are left out so that tests can see immediate reports.
    settings->SetCumulativeTransactionsPlacements(
        {"tree_interactions", "collect_fruits", "touch_collector_upgrade", "grow_tree", "upgrade_branch"});
    config.CreditsPersistenceSyncInterval = 5;
    config.credits = {{"SC", 10}, {"HC", 0}, {"FameCurrency", 0}};
  }
  void TearDown() override {
    // The wallet goes before its database is shut down, and the engine's global state is reset
    // last so the next test starts from a known clock and time.
    wallet.reset();
    CloseDatabase();
    engine::UtcClock::UseSystem();
    engine::TimeDriver::Reset();
    engine::Application::ResetForTests();
  }

  // Opens the game database (if closed) and builds the wallet, without initialising it.
  void Build(bool withSettings = true) {
    // An open provider is kept, which lets a test replace the wallet without reopening the file.
    if (!provider) {
      provider = std::make_shared<FakeDatabaseProvider>(DatabaseProvider::Create(
          "GameDatabase", env.File("GameDatabase.db"), Database::DataMigrationOptions::Ignore, false));
    }
    auto configProvider = std::make_shared<plumtest::FakeCreditsConfigProvider>(config);
    // The cast picks the constructor that takes analytics directly; a wallet built that way knows
    // no cumulative placements.
    wallet = withSettings ? std::make_shared<Credits>(configProvider, provider, settings)
                          : std::make_shared<Credits>(configProvider, provider, std::static_pointer_cast<IAnalytics>(analytics));
  }
  void Start(bool withSettings = true) {
    Build(withSettings);
    // Loading has to finish before the counters are cleared, or its own requests would show up in
    // Writes.
    Wait(wallet->Init());
    journal->clear();
    provider->database->requests = 0;
  }
  // A new process: the old wallet and connection are gone, the same file is opened again.
  void Restart() {
    wallet.reset();
    CloseDatabase();
    Start();
  }
  void CloseDatabase() {
    if (!provider) return;
    // Shutdown belongs to the concrete database, not to the counting wrapper, hence the cast on
    // inner. Dropping the provider afterwards makes the next Build open the file again.
    std::dynamic_pointer_cast<Database::SQLDatabase>(provider->database->inner)->Shutdown();
    provider.reset();
  }

  // Lets the worker finish without moving game time, so the debounce is not disturbed.
  template <typename T>
  static void Wait(const engine::Task<T>& task) {
    // Gives up after 20000 rounds of at least 200 microseconds, so about 4 s or more, instead of
    // hanging the run. The scheduler is pumped without BeginFrame, so scaled delays do not
    // progress.
    for (int i = 0; i < 20000 && !task.IsCompleted(); ++i) {
      engine::Scheduler::Main().RunFramePhase();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A failed task also counts as completed. The assertion leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(task.IsCompleted());
  }
  // Frames of 0.1 s of game time.
  static void Step(double seconds) {
    // Rounds to whole frames: 5.2 s becomes 52 frames. Plain truncation could lose a frame to
    // floating-point error and stop just short of a delay.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) {
      engine::TimeDriver::BeginFrame(0.1);
      engine::Scheduler::Main().RunFramePhase();
    }
  }

  std::map<std::string, double> Stored() {
    // Reads through inner, past the wrapper that counts requests, so checking the stored rows does
    // not change Writes.
    auto task = provider->database->inner->GetTable<CreditsDAO>();
    Wait(task);
    std::map<std::string, double> rows;
    for (const auto& row : task.Result()) rows[row.CreditId] = row.CreditValue;
    return rows;
  }
  // Counts requests, not rows: a save of three balances adds 1.
  int Writes() const { return provider->database->requests; }

  std::vector<Transaction> Transactions() const {
    std::vector<Transaction> out;
    for (const auto& call : *journal) {
      // The journal also records other operations and events; those are skipped so that indexes
      // into the result refer to transactions alone.
      if (call.operation != "SendEvent" || call.name != "kx_virtual_transaction") continue;
      const auto& p = call.parameters;
      out.push_back({p[0].StringValue(), p[1].StringValue(), p[2].DoubleValue(), p[3].DoubleValue(), p[4].StringValue()});
    }
    return out;
  }
  void ListenForChanges() {
    // The handler belongs to the current wallet, so a test that builds a new one has to call this
    // again.
    wallet->CreditChangedEvent().Add([this](const std::string& name) { changes.push_back(name); });
  }

  // Shared with the backend below, which appends to it; it is declared first because the backend's
  // initialiser uses it.
  std::shared_ptr<plumtest::FakeAnalyticsSystem::Journal> journal =
      std::make_shared<plumtest::FakeAnalyticsSystem::Journal>();
  std::shared_ptr<plumtest::FakeAnalyticsSystem> backend =
      std::make_shared<plumtest::FakeAnalyticsSystem>("backend", journal);
  std::shared_ptr<AnalyticsService> analytics =
      std::make_shared<AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  std::shared_ptr<Plumvale2::AnalyticsSettingsProvider> settings = std::make_shared<Plumvale2::AnalyticsSettingsProvider>();
  CreditConfig config;
  std::shared_ptr<FakeDatabaseProvider> provider;
  std::shared_ptr<Credits> wallet;
  std::vector<std::string> changes;
};

TEST_F(CreditsTest, SingleChanges) {
  // One AddCredits call and what it should leave behind. For a refused change, expected is the
  // balance from before the call.
  struct Case {
    const char* what;
    std::string credit;
    double start;  // set first with SetCredits; NaN: leave the credit as configured (or absent)
    double value;
    std::string placement;
    double expected;
    bool changed;  // event, save scheduled, and (outside cumulative placements) one transaction
    bool reported;
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"zero changes nothing", "SC", none, 0, "tree_interactions", 10, false, false},
      {"negative past zero", "HC", 20, -50, "shop", -30, true, true},
      {"new credit", "Fruit_Kiwi", none, 4, "collect_fruits_quest", 4, true, true},
      {"cumulative placement is not reported", "SC", none, 3, "tree_interactions", 13, true, false},
      {"infinite change refused", "SC", none, std::numeric_limits<double>::infinity(), "shop", 10, false, false},
      {"overflow refused", "HC", 1e308, 1e308, "shop", 1e308, false, false},
      {"NaN change refused", "Fruit_Kiwi", none, none, "shop", 0, false, false},
  };
  for (const auto& c : cases) {
    // Every case on a new installation.
    wallet.reset();
    CloseDatabase();
    // The file can be removed only after the connection is closed. Without this, balances saved by
    // the previous case would replace the configured ones.
    fs::remove(env.File("GameDatabase.db"));
    Start();
    if (!std::isnan(c.start)) {
      wallet->SetCredits(c.credit, c.start, "setup");
      // 6 s is longer than the 5 s interval, so the save scheduled by SetCredits is over and
      // SavePending below reflects AddCredits alone.
      Step(6);  // let the save of the setup pass
      journal->clear();
    }
    changes.clear();
    ListenForChanges();
    const int writesBefore = Writes();
    engine::LogCapture log;
    wallet->AddCredits(c.credit, c.value, c.placement);

    EXPECT_EQ(wallet->GetCreditValue(c.credit), c.expected) << c.what;
    EXPECT_EQ(changes, c.changed ? std::vector<std::string>{c.credit} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(wallet->SavePending(), c.changed) << c.what;
    const auto keys = wallet->CreditKeys();
    // SC and HC are configured and therefore present in every case. Fruit_Kiwi may appear only
    // when its change was accepted, so a refused NaN must not create an entry.
    EXPECT_EQ(std::find(keys.begin(), keys.end(), c.credit) != keys.end(), c.changed || c.credit != "Fruit_Kiwi")
        << c.what;
    const auto transactions = Transactions();
    ASSERT_EQ(transactions.size(), c.reported ? 1u : 0u) << c.what;
    if (c.reported) {
      EXPECT_EQ(transactions[0].credit, c.credit);
      // A direct report carries the balance before the change: HC going from 20 to -30 is sent as
      // current 20 and delta -50.
      EXPECT_EQ(transactions[0].current, std::isnan(c.start) ? 0.0 : c.start) << c.what;
      EXPECT_EQ(transactions[0].delta, c.value);
      EXPECT_EQ(transactions[0].source, c.placement);
    }
    // Derives the refusal from the table. In the overflow case the unchanged 1e308 plus 1e308 is
    // infinite, so an error is expected; for -30 plus -50 the sum is finite and none is. NaN also
    // passes the comparison with 0, so its error is required too.
    const bool refused = !std::isfinite(c.value) || !std::isfinite(c.expected + c.value);
    EXPECT_EQ(log.Contains(engine::LogType::Error, "refused to change " + c.credit), refused && c.value != 0) << c.what;
    Step(6);
    // The writes are compared after the delay has run out, which also proves that an unchanged
    // balance schedules nothing.
    EXPECT_EQ(Writes() - writesBefore, c.changed ? 1 : 0) << c.what;
  }
}

TEST_F(CreditsTest, ExchangeIsAllOrNothingUnderOneTransactionId) {
  Start();
  ListenForChanges();
  wallet->SetCredits("SC", 99, "setup");
  journal->clear();
  changes.clear();

  // 99 does not cover the price of 100, so neither side of the exchange may happen: no receipt, no
  // event and no transaction.
  EXPECT_FALSE(wallet->ExchangeCredits({{"SC", 100}}, {{"HC", 5}, {"FameCurrency", 2}}, "shop"));
  EXPECT_EQ(wallet->GetCreditValue("SC"), 99);
  EXPECT_EQ(wallet->GetCreditValue("HC"), 0);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(Transactions().empty());

  wallet->SetCredits("SC", 100, "setup");
  journal->clear();
  changes.clear();
  EXPECT_TRUE(wallet->ExchangeCredits({{"SC", 100}}, {{"HC", 5}, {"FameCurrency", 2}}, "shop"));
  EXPECT_EQ(wallet->GetCreditValue("SC"), 0);
  EXPECT_EQ(wallet->GetCreditValue("HC"), 5);
  EXPECT_EQ(wallet->GetCreditValue("FameCurrency"), 2);
  // Receipts are applied before the price, each in the order given, and the transactions follow
  // the same order.
  EXPECT_EQ(changes, (std::vector<std::string>{"HC", "FameCurrency", "SC"}));
  const auto transactions = Transactions();
  ASSERT_EQ(transactions.size(), 3u);
  EXPECT_EQ(transactions[2].credit, "SC");
  // As with AddCredits, current is the balance before the change: 100 with a delta of -100 leaves
  // 0.
  EXPECT_EQ(transactions[2].current, 100);
  EXPECT_EQ(transactions[2].delta, -100);
  for (const auto& t : transactions) {
    // The shared id is what ties the three events together as one exchange.
    EXPECT_EQ(t.id, transactions[0].id);
    EXPECT_EQ(t.source, "shop");
  }

  // A receipt that would make a balance infinite refuses the whole exchange.
  changes.clear();
  // The price of 1 is covered by the 5 HC, so only the infinite receipt can cause the refusal; HC
  // staying at 5 shows that the check comes before anything is taken.
  EXPECT_FALSE(wallet->ExchangeCredits({{"HC", 1}}, {{"SC", std::numeric_limits<double>::infinity()}}, "shop"));
  EXPECT_EQ(wallet->GetCreditValue("HC"), 5);
  EXPECT_EQ(wallet->GetCreditValue("SC"), 0);
  EXPECT_TRUE(changes.empty());
  // A NaN amount is never covered.
  EXPECT_FALSE(wallet->PlayerHasCredits({{"HC", std::numeric_limits<double>::quiet_NaN()}}));
  // An amount equal to the balance is enough, and a credit without a balance counts as 0, which
  // covers a price of 0 but not 0.5.
  EXPECT_TRUE(wallet->PlayerHasCredits({{"HC", 5}, {"Unknown", 0}}));
  EXPECT_FALSE(wallet->PlayerHasCredits({{"Unknown", 0.5}}));
}

TEST_F(CreditsTest, MultiCreditChangeKeepsInsertionOrder) {
  Start();
  ListenForChanges();
  // Neither alphabetical nor the configured order.
  wallet->AddCredits({{"SC", 2}, {"Fruit_Plum", 0}, {"HC", 1}, {"FameCurrency", 3}}, "quest_reward");
  // The events follow the caller's order, and Fruit_Plum is missing because its amount is 0.
  EXPECT_EQ(changes, (std::vector<std::string>{"SC", "HC", "FameCurrency"}));
  const auto transactions = Transactions();
  ASSERT_EQ(transactions.size(), 3u);
  EXPECT_EQ(transactions[0].credit, "SC");
  // 10 is the configured balance from before the 2 were added.
  EXPECT_EQ(transactions[0].current, 10);
  EXPECT_EQ(transactions[1].credit, "HC");
  EXPECT_EQ(transactions[2].credit, "FameCurrency");
  EXPECT_EQ(transactions[1].id, transactions[0].id);
  EXPECT_EQ(transactions[2].id, transactions[0].id);
  const auto keys = wallet->CreditKeys();
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "Fruit_Plum"), keys.end());  // zero creates nothing

  // {A: 5, B: 0} still schedules a save.
  Step(6);
  EXPECT_FALSE(wallet->SavePending());
  wallet->AddCredits({{"HC", 5}, {"SC", 0}}, "quest_reward");
  EXPECT_TRUE(wallet->SavePending());
  // Only zeros: nothing.
  Step(6);
  wallet->AddCredits({{"HC", 0}, {"SC", 0}}, "quest_reward");
  EXPECT_FALSE(wallet->SavePending());
}

TEST_F(CreditsTest, CumulativePlacementsAreSummedUntilReported) {
  Start();
  // Raises SC from 10 to 16 in three steps and leaves an unreported sum of 6.
  for (double v : {1.0, 2.0, 3.0}) wallet->AddCredits("SC", v, "tree_interactions");
  wallet->AddCredits("Fruit_Apple", 4, "collect_fruits");
  EXPECT_TRUE(Transactions().empty());

  // Opening the upgrade panel reports the sum once.
  settings->OnLogCumulativeTransaction().Invoke("SC", "tree_interactions");
  auto transactions = Transactions();
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(transactions[0].credit, "SC");
  // A summed report carries the balance after the changes, 16, unlike a direct report, which
  // carries the one before.
  EXPECT_EQ(transactions[0].current, 16);
  EXPECT_EQ(transactions[0].delta, 6);
  EXPECT_EQ(transactions[0].source, "tree_interactions");
  // Reporting emptied the sum, so asking again sends nothing.
  settings->OnLogCumulativeTransaction().Invoke("SC", "tree_interactions");
  EXPECT_EQ(Transactions().size(), 1u);

  // SetCredits reports at once, also for a cumulative placement and a difference of 0.
  wallet->SetCredits("SC", 16, "tree_interactions");
  transactions = Transactions();
  ASSERT_EQ(transactions.size(), 2u);
  EXPECT_EQ(transactions[1].current, 16);
  EXPECT_EQ(transactions[1].delta, 0);
  EXPECT_EQ(transactions[1].source, "tree_interactions");

  // The other sum is kept until asked for.
  settings->OnLogCumulativeTransaction().Invoke("Fruit_Apple", "collect_fruits");
  transactions = Transactions();
  ASSERT_EQ(transactions.size(), 3u);
  // The report for SC left the sum of Fruit_Apple alone, since sums are kept apart by credit and
  // placement.
  EXPECT_EQ(transactions[2].delta, 4);

  // Without the settings every change is reported, whatever its placement.
  wallet.reset();
  journal->clear();
  // The provider is still open, so the new wallet loads from the same database.
  Start(false);
  wallet->AddCredits("SC", 1, "tree_interactions");
  EXPECT_EQ(Transactions().size(), 1u);
}

TEST_F(CreditsTest, SavesAreDebouncedToOneWriteOfEveryBalance) {
  Start();
  wallet->AddCredits("SC", 1, "shop");
  // Nine rounds of 0.2 s put the last change at 1.8 s. If every change restarted the delay, the
  // write would come at 6.8 s and the check at 5.2 s would fail.
  for (int i = 0; i < 9; ++i) {
    Step(0.2);
    wallet->AddCredits("HC", 1, "shop");
  }
  Step(4.8 - 1.8);  // 4.8 s after the first change
  EXPECT_EQ(Writes(), 0);
  // Crosses the 5 s mark, counted from the first change.
  Step(0.4);
  EXPECT_EQ(Writes(), 1);
  EXPECT_FALSE(wallet->SavePending());
  // HC holds its nine single additions and SC is 10 + 1. FameCurrency is stored too although it
  // never changed, because a save writes every balance.
  EXPECT_EQ(Stored(), (std::map<std::string, double>{{"FameCurrency", 0}, {"HC", 9}, {"SC", 11}}));
  // Two further intervals pass without another write, so the changes made during the delay left no
  // second save behind.
  Step(10);
  EXPECT_EQ(Writes(), 1);
}

TEST_F(CreditsTest, FocusLossAndQuitWriteAtOnceEvenWhileASaveIsPending) {
  Start();
  wallet->AddCredits("SC", 5, "shop");
  ASSERT_TRUE(wallet->SavePending());

  wallet->OnApplicationFocus(true);  // gaining focus leaves it to the pending save
  EXPECT_EQ(Writes(), 0);
  wallet->OnApplicationFocus(false);
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(Stored().at("SC"), 15);  // what a kill right now would keep

  // The save from the first change is still pending here, as no game time has passed.
  wallet->AddCredits("SC", 1, "shop");
  wallet->OnApplicationQuit();
  EXPECT_EQ(Writes(), 2);
  EXPECT_EQ(Stored().at("SC"), 16);

  // Now the delay started by the first AddCredits ends. The immediate writes did not cancel it,
  // which makes this the third write.
  Step(5.2);  // the pending save still runs
  EXPECT_EQ(Writes(), 3);
  wallet->OnApplicationFocus(true);  // nothing pending now: writes
  EXPECT_EQ(Writes(), 4);
}

// A row kept beside the balances (the branches' money, in the game).
struct HeldMoneyRow {
  std::string Id;
  double Held = 0;
  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &HeldMoneyRow::Id), Column("Held", &HeldMoneyRow::Held));
  }
};

TEST_F(CreditsTest, EverySaveIsOneRequestWithWhatTheSavingHandlersWrite) {
  Start();
  double held = 100;
  int raised = 0;
  // The handler writes through the counting wrapper, so a separate request of its own would show
  // up in Writes. It reads held when the save runs and thus stores the latest value.
  wallet->CreditsSavingEvent().Add([&] {
    ++raised;
    static_cast<void>(provider->database->InsertData(HeldMoneyRow{"branch", held}));
  });
  auto storedHeld = [&] {
    auto task = provider->database->inner->GetTable<HeldMoneyRow>();
    Wait(task);
    // -1 marks a missing row, so an absent write cannot pass for a balance of 0.
    return task.Result().empty() ? -1.0 : task.Result().front().Held;
  };

  struct Case {
    const char* name;
    std::function<void()> save;
  };
  // The order matters: SaveCredits leaves the delayed save pending, and the second case then lets
  // it run. The same happens with focus loss, quit and the check after the loop.
  const std::vector<Case> cases = {
      {"SaveCredits", [&] { wallet->SaveCredits(); }},
      {"the delayed save", [&] { Step(config.CreditsPersistenceSyncInterval + 0.2); }},
      {"focus loss", [&] { wallet->OnApplicationFocus(false); }},
      {"quit", [&] { wallet->OnApplicationQuit(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Money moved from the held row into the wallet (a swipe).
    held -= 5;
    wallet->AddCredits("SC", 5, "tree_interactions");
    // Taken after AddCredits, which only schedules, so the difference is the work of save alone.
    const int before = Writes();
    raised = 0;
    c.save();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Writes(), before + 1) << "the balances and the held row in one request";
    // 10 SC and 100 held make 110, and each move of 5 keeps that sum. In the second case, new
    // balances beside an old held row would give 20 + 95 = 115, the reverse 15 + 90 = 105.
    EXPECT_EQ(Stored().at("SC") + storedHeld(), 110);
  }

  // A pending delayed save still runs after SaveCredits.
  wallet->AddCredits("SC", 1, "shop");
  wallet->SaveCredits();
  EXPECT_TRUE(wallet->SavePending());
  raised = 0;
  Step(config.CreditsPersistenceSyncInterval + 0.2);
  EXPECT_EQ(raised, 1);
}

TEST_F(CreditsTest, StoredBalancesWinOverDefaultsAfterRestart) {
  Start();
  wallet->SetCredits("HC", 12, "shop");
  wallet->AddCredits("Fruit_Cherry", 3.25, "collect_fruits");
  // Quitting writes at once, so both changes are in the file before Restart closes it without
  // waiting for the delay.
  wallet->OnApplicationQuit();

  config.credits.push_back({"Fruit_Peach", 7});  // a credit added by an update keeps its default
  Restart();
  EXPECT_EQ(wallet->GetCreditValue("HC"), 12);
  EXPECT_EQ(wallet->GetCreditValue("SC"), 10);
  EXPECT_EQ(wallet->GetCreditValue("Fruit_Cherry"), 3.25);  // stored without a default
  EXPECT_EQ(wallet->GetCreditValue("Fruit_Peach"), 7);
  EXPECT_EQ(wallet->CreditKeys(),
            (std::vector<std::string>{"FameCurrency", "Fruit_Cherry", "Fruit_Peach", "HC", "SC"}));
}

TEST_F(CreditsTest, CallsBeforeInitialisation) {
  // Build without Init leaves the wallet in the state under test.
  Build();
  engine::LogCapture log;
  const std::string notReady = "Calling ContainsCredit before initializing Credits Module";
  // Checks the exact message as well as the type; an exception of another type escapes the handler
  // and fails the test.
  auto expectNotReady = [&](auto call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), notReady);
    }
  };
  expectNotReady([&] { static_cast<void>(wallet->GetCreditValue("SC")); });
  // AddCredits throws here, whereas SetCredits below only logs an error and returns.
  expectNotReady([&] { wallet->AddCredits("SC", 1, "shop"); });
  expectNotReady([&] { static_cast<void>(wallet->PlayerHasCredits({{"SC", 1}})); });
  expectNotReady([&] { static_cast<void>(wallet->CreditKeys()); });

  wallet->SetCredits("SC", 3, "shop");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Calling SetCredit before initializing Credits Module"));
  wallet->OnApplicationFocus(false);  // must not overwrite the stored rows with the defaults
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Calling SaveCredits before initializing Credits Module"));
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(Transactions().empty());

  Wait(wallet->Init());
  // The configured 10, not 3: the early SetCredits left no trace that loading would pick up.
  EXPECT_EQ(wallet->GetCreditValue("SC"), 10);
}

TEST_F(CreditsTest, RelayDeliversEngineFocusAndQuit) {
  Start();
  engine::Runtime runtime;
  auto* relay = engine::GameObject::Create("ApplicationState")->AddComponent<ApplicationStateRelay>();
  // The handlers hold the wallet weakly, so the relay cannot keep it alive after the test has
  // released it.
  std::weak_ptr<Credits> weak = wallet;
  relay->FocusChanged.Add([weak](bool hasFocus) {
    if (auto w = weak.lock()) w->OnApplicationFocus(hasFocus);
  });
  relay->Quitting.Add([weak] {
    if (auto w = weak.lock()) w->OnApplicationQuit();
  });
  runtime.RunFrame(0.1);

  wallet->AddCredits("HC", 2, "shop");
  runtime.SetFocus(false);
  EXPECT_EQ(Writes(), 1);
  runtime.Quit();
  // Quit writes again although focus loss has just done so and no balance changed in between.
  EXPECT_EQ(Writes(), 2);
  EXPECT_EQ(Stored().at("HC"), 2);
}

TEST_F(CreditsTest, FailingConfigurationFailsInit) {
  auto missing = std::make_shared<plumtest::FakeCreditsConfigProvider>();
  missing->failure = "Could not find any CreditConfig. Create a config asset at the resources folder.";
  // Set up by hand, since Build would use the working configuration. The fixture's members are
  // still used so that TearDown closes the database.
  provider = std::make_shared<FakeDatabaseProvider>(DatabaseProvider::Create(
      "GameDatabase", env.File("GameDatabase.db"), Database::DataMigrationOptions::Ignore, false));
  wallet = std::make_shared<Credits>(missing, provider, settings);
  auto init = wallet->Init();
  // Returns normally because the failed task is completed; the error is then read from the task.
  Wait(init);
  EXPECT_EQ(plumtest::ErrorOf(init), "Could not find any CreditConfig. Create a config asset at the resources folder.");
  EXPECT_FALSE(wallet->IsInitialized());
}

}  // namespace
}  // namespace KorvixGames
