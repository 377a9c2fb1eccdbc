/*
 * Drives the clocks through the timer system, on a database file behind a FakeDatabase whose
 * counters show how many requests a call costs. The fixture opens and closes that file as the game
 * would, so a test can set clocks, restart and compare what was loaded. The last test leaves the
 * fixture out and hands the timer system factories that fail.
 */
#include "storage/real_world_clocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "storage/clocks_dao.h"
#include "storage/database_provider.h"
#include "storage/fake_database.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/test_environment.h"

namespace KorvixGames::Clock {
namespace {

using Database::IDatabase;
using engine::DateTime;
using engine::DateTimeKind;
using Plumvale2::Timer::TimerListener;
using Plumvale2::Timer::TimerSystem;

using plumtest::FakeDatabase;

// The timer system on the game database, as start-up builds it; Restart is a relaunch of the
// game on the same files.
class RealWorldClocksTest : public testing::Test {
 protected:
  void SetUp() override { Launch(); }
  void TearDown() override { Close(); }

  // The database has to be in the service locator before Init, because CreateForGameDatabase looks
  // it up there.
  void Launch() {
    const auto path = (harness.PersistentDataPath() / "GameDatabase.db").string();
    provider = Database::DatabaseProvider::Create("GameDatabase", path, Database::DataMigrationOptions::Ignore, false);
    database = std::make_shared<FakeDatabase>(provider->GetDatabase(false));
    ServiceLocator::GameServices::RegisterService<IDatabase>(database);
    listener = engine::GameObject::Create("Startup")->AddComponent<TimerListener>();
    timers = std::make_shared<TimerSystem>(&RealWorldClocks::CreateForGameDatabase);
    harness.Await(timers->Init(listener));
    // Zeroed after Init, so the tests count their own requests and not those of the start-up.
    database->requests = 0;
  }
  // Releases the timer system first, then shuts down the inner SQL database before letting go of
  // it, so the same file can be opened again. The null check covers a launch that never got as far
  // as creating the database.
  void Close() {
    timers.reset();
    if (database) std::dynamic_pointer_cast<Database::SQLDatabase>(database->inner)->Shutdown();
    database.reset();
    provider.reset();
    ServiceLocator::GameServices::DeregisterService<IDatabase>();
  }
  // Close comes first, so the old timer system and database are released before Launch opens the
  // same path again.
  void Restart() {
    Close();
    harness.Restart();
    Launch();
  }

  // Members are destroyed in reverse order, so the environment and the harness outlive the
  // database and the timer system declared below them.
  plumtest::TestEnvironment env;
  engine::TestHarness harness{{.start = DateTime(2026, 1, 1, 23, 59, 30, DateTimeKind::Utc)}};
  std::shared_ptr<Database::DatabaseProvider> provider;
  std::shared_ptr<FakeDatabase> database;
  TimerListener* listener = nullptr;
  std::shared_ptr<TimerSystem> timers;
};

TEST_F(RealWorldClocksTest, ClocksRunOnUtcAndEverySetSavesAllClocksOnceARemovalNothing) {
  const DateTime midnight(2026, 1, 2, 0, 0, 0, DateTimeKind::Utc);
  // Half a minute before midnight, so the 60-second clock runs across the change of date, from
  // 23:59:30 to 00:00:30.
  engine::UtcClock::SetFake(midnight.AddSeconds(-30));
  timers->CreateRealWorldClock("money", 60);
  EXPECT_EQ(database->requests, 1);
  auto money = timers->GetRealWorldClock("money");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->StartTime(), midnight.AddSeconds(-30));
  EXPECT_EQ(money->EndTime(), midnight.AddSeconds(30));
  EXPECT_DOUBLE_EQ(money->RemainingTime().TotalSeconds(), 60);

  // 90 seconds into a 60-second cycle: 60 - 90 leaves -30 in total, 90 / 60 is a progress of 1.5,
  // and the second cycle, half done, has 30 seconds to go.
  harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(90));
  EXPECT_DOUBLE_EQ(money->RemainingTime().TotalSeconds(), -30);
  EXPECT_DOUBLE_EQ(money->Progress(), 1.5);
  EXPECT_DOUBLE_EQ(money->RemainingCycleTimeInSeconds(), 30);

  // The second set replaces the first under the same id, yet both cost a request: 1 + 2 makes 3.
  timers->CreateRealWorldClock("rain", midnight, midnight.AddSeconds(10));
  timers->CreateRealWorldClock("rain", midnight.AddSeconds(5), midnight.AddSeconds(20));
  EXPECT_EQ(timers->GetRealWorldClock("rain")->StartTime(), midnight.AddSeconds(5));
  EXPECT_EQ(database->requests, 3);

  // Stopping leaves the count at 3 whether the id is known or not; the difference shows in the
  // log, where the lookup and the second stop each report the unknown id.
  engine::LogCapture log;
  timers->StopRealWorldClock("rain");
  EXPECT_EQ(database->requests, 3);
  EXPECT_FALSE(timers->GetRealWorldClock("rain"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Cant get unknown clock: rain"));
  timers->StopRealWorldClock("rain");
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Cant remove unknown clock: rain"));
  EXPECT_EQ(database->requests, 3);

  // An empty batch returns before the save, so the count does not move.
  timers->CreateRealWorldClocks({});
  EXPECT_EQ(database->requests, 3);
  // Three clocks go out in one request, taking the count from 3 to 4, and the existing "money" is
  // replaced along with the two new ones.
  timers->CreateRealWorldClocks({KorvixGames::Clock::ClockInfo("a", midnight, midnight.AddSeconds(1)),
                                 KorvixGames::Clock::ClockInfo("b", midnight, midnight.AddSeconds(2)),
                                 KorvixGames::Clock::ClockInfo("money", midnight, midnight.AddSeconds(3))});
  EXPECT_EQ(database->requests, 4);
  EXPECT_EQ(timers->GetRealWorldClock("money")->EndTime(), midnight.AddSeconds(3));
  EXPECT_TRUE(timers->GetRealWorldClock("b"));

  // Disposing the listener fires the shutdown save subscribed in Build, the fifth request.
  listener->Dispose();
  EXPECT_EQ(database->requests, 5);
}

// A start-up loads every branch's clocks and stops two per branch while it counts the time away;
// the clock writes that costs must not grow with the number of branches.
TEST_F(RealWorldClocksTest, AStartUpThatStopsEveryStoredClockWritesNoClocks) {
  const DateTime t0(2026, 1, 2, 6, 0, 0, DateTimeKind::Utc);
  // The rounds stop 2, 54 and 400 clocks and expect the same zero writes. The file carries over
  // between rounds, which does no harm because an index gets the same times in each of them.
  for (const int branches : {1, 27, 200}) {
    SCOPED_TRACE(branches);
    std::vector<ClockInfo> stored;
    for (int i = 0; i < branches; ++i) {
      stored.emplace_back("branch" + std::to_string(i), t0, t0.AddSeconds(60 + i));
      stored.emplace_back("fruit" + std::to_string(i), t0, t0.AddSeconds(30 + i));
    }
    timers->CreateRealWorldClocks(stored);
    // Launch makes a new FakeDatabase and zeroes its request count, so the batch save above is not
    // counted below.
    Restart();

    for (const auto& clock : stored) timers->StopRealWorldClock(clock.Id());
    EXPECT_EQ(database->writes["ClocksDAO"], 0);
    EXPECT_EQ(database->requests, 0);

    // Nothing was deleted: the next start loads them again as last saved.
    Restart();
    for (const auto& clock : stored) {
      const auto loaded = timers->GetRealWorldClock(clock.Id());
      ASSERT_TRUE(loaded) << clock.Id();
      EXPECT_EQ(loaded->EndTime(), clock.EndTime()) << clock.Id();
    }
  }
}

TEST_F(RealWorldClocksTest, ClocksComeBackAfterARestartRemovedOnesAsLastSaved) {
  const DateTime t0(2026, 1, 2, 6, 0, 0, DateTimeKind::Utc);
  engine::UtcClock::SetFake(t0);
  timers->CreateRealWorldClock("money", 60);
  // The second set is the last save that contains "rain", so its row keeps 06:00:05 to 06:00:40
  // even after the stop.
  timers->CreateRealWorldClock("rain", t0, t0.AddSeconds(30));
  timers->CreateRealWorldClock("rain", t0.AddSeconds(5), t0.AddSeconds(40));
  timers->StopRealWorldClock("rain");
  // Stored times keep whole seconds, so this half-second cycle comes back with no length.
  timers->CreateRealWorldClock("touch", t0.AddMilliseconds(200), t0.AddMilliseconds(700));

  harness.AdvanceWallClock(engine::TimeSpan::FromHours(3));
  Restart();

  const auto money = timers->GetRealWorldClock("money");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->StartTime(), t0);
  EXPECT_EQ(money->EndTime(), t0.AddSeconds(60));
  // Three hours are 10800 seconds, or 180 cycles of 60. The tolerance of one cycle allows up to a
  // minute for the time that passes during the restart.
  EXPECT_NEAR(money->Progress(), 3 * 3600 / 60.0, 1);

  const auto rain = timers->GetRealWorldClock("rain");
  ASSERT_TRUE(rain);
  EXPECT_EQ(rain->StartTime(), t0.AddSeconds(5));
  EXPECT_EQ(rain->EndTime(), t0.AddSeconds(40));

  // 06:00:00.200 and 06:00:00.700 both come back as 06:00:00, which leaves a cycle of zero. Such a
  // clock has to read as finished, with progress 1 and nothing remaining, instead of dividing by
  // its length.
  const auto touch = timers->GetRealWorldClock("touch");
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->StartTime(), t0);
  EXPECT_EQ(touch->CycleTime(), engine::TimeSpan::Zero());
  EXPECT_EQ(touch->Progress(), 1);
  EXPECT_EQ(touch->RemainingCycleTimeInSeconds(), 0);
  EXPECT_EQ(touch->ElapsedCycleTimeInSeconds(), 0);
}

TEST_F(RealWorldClocksTest, AClockRowWithoutReadableDatesIsSkippedByIdAndStartsAfresh) {
  struct Case {
    const char* what;
    std::vector<std::string> sql;  // run on the file while the game is closed
    std::map<std::string, std::string> skipped;  // id -> why
  };
  // Creates the table when the file does not have one yet, so the inserts do not depend on an
  // earlier save.
  const char* kCurrentTable =
      "create table if not exists ClocksDAO(Id varchar primary key not null, StartTime datetime, EndTime datetime)";
  // The first case puts bad cells beside one good row, to show that the good one still loads. The
  // second rebuilds the table without EndTime, so its old row has no value for that column when it
  // is read.
  const std::vector<Case> cases = {
      {"NULL or unreadable dates",
       {kCurrentTable,
        "insert into ClocksDAO values ('noStart', null, '2026-01-02 00:01:00'), ('noEnd', '2026-01-02 00:00:00', null), "
        "('garbled', 'soon', '2026-01-02 00:01:00'), ('good', '2026-01-02 00:00:00', '2026-01-02 00:01:00')"},
       {{"noStart", "StartTime is NULL"},
        {"noEnd", "EndTime is NULL"},
        {"garbled", "StartTime: DateTime: \"soon\" is not a date-time"}}},
      {"a table from before EndTime existed",
       {"drop table if exists ClocksDAO",
        "create table ClocksDAO(Id varchar primary key not null, StartTime datetime)",
        "insert into ClocksDAO values ('old', '2026-01-01 10:00:00')"},
       {{"old", "EndTime is NULL"}}},
  };
  const DateTime now(2026, 1, 2, 6, 0, 0, DateTimeKind::Utc);
  harness.SetWallClockFrozen(true);  // "now" stays put however many frames the loads take
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    {
      // Opened after Close and destroyed at the end of this block, so the test's own connection
      // and the game's are not open together.
      Database::SqliteConnection file((harness.PersistentDataPath() / "GameDatabase.db").string());
      for (const auto& sql : c.sql) file.Execute(sql);
    }
    // Capturing starts before Launch, because the skipped rows are reported while the clocks load.
    engine::LogCapture log;
    harness.Restart();
    engine::UtcClock::SetFake(now);
    Launch();  // the timer system starts; one bad row costs only itself

    for (const auto& [id, why] : c.skipped) {
      EXPECT_FALSE(timers->GetRealWorldClock(id)) << id;
      EXPECT_TRUE(log.Contains(engine::LogType::Error,
                               "Database: the ClocksDAO row \"" + id + "\" cannot be read and was skipped: " + why))
          << id;
      // Set again, it starts from now and is stored whole.
      timers->CreateRealWorldClock(id, 60);
    }
    // Of the two cases, the one with three skipped ids is also the one that inserts "good".
    if (c.skipped.size() > 1) {
      const auto good = timers->GetRealWorldClock("good");
      ASSERT_TRUE(good);
      EXPECT_EQ(good->EndTime(), DateTime(2026, 1, 2, 0, 1, 0, DateTimeKind::Utc));
    }
    // A second start proves that the new clocks overwrote the unreadable rows: the ids are found
    // this time and start at the frozen "now".
    Restart();
    for (const auto& [id, why] : c.skipped) {
      const auto clock = timers->GetRealWorldClock(id);
      ASSERT_TRUE(clock) << id;
      EXPECT_EQ(clock->StartTime(), now) << id;
    }
  }
}

// Fails through the returned task instead of throwing from the call, so the error surfaces where
// Build awaits the load.
class FailingStorage final : public Persistence::IClocksDatabase {
 public:
  engine::Task<std::map<std::string, ClockInfo>> Load() override {
    return engine::Task<std::map<std::string, ClockInfo>>::FromException(
        std::make_exception_ptr(std::runtime_error("disk gone")));
  }
  void SaveClocks(const std::map<std::string, ClockInfo>&) override {}
};

// Has the shape of a ClocksFactory and converts the concrete registry to the interface, so Init
// can run on storage that cannot load.
engine::Task<std::shared_ptr<IRealWorldClocks>> OnFailingStorage(TimerListener* listener) {
  auto create = RealWorldClocks::Create(listener, std::make_shared<FailingStorage>());
  std::shared_ptr<IRealWorldClocks> clocks = co_await std::move(create);
  co_return clocks;
}

TEST(RealWorldClocksCreateTest, AFailedLoadFailsTheTimerSystemsInit) {
  struct Case {
    const char* what;
    TimerSystem::ClocksFactory factory;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"load fails", &OnFailingStorage, "disk gone"},
      {"no game database", &RealWorldClocks::CreateForGameDatabase, "game database must be registered"},
  };
  for (const auto& c : cases) {
    plumtest::TestEnvironment env;
    engine::TestHarness harness;
    auto timers = std::make_shared<TimerSystem>(c.factory);
    // Without a listener there is no shutdown subscription. The task is checked straight away,
    // with no waiting, since both factories fail without suspending on real work.
    auto init = timers->Init(nullptr);
    ASSERT_TRUE(init.IsFaulted()) << c.what;
    try {
      init.Result();
    } catch (const std::exception& e) {
      // Looks for a fragment, because the message for the unregistered database is longer than the
      // text in the table.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what;
    }
    // A timer system whose Init failed must refuse new timers, not run without clocks.
    EXPECT_THROW(timers->AddTimerEntry("a", 1, nullptr, 0), std::logic_error) << c.what;
  }
}

}  // namespace
}  // namespace KorvixGames::Clock
