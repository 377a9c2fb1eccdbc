/*
 * Checks the failure streak first on SaveHealth alone, then with outcomes reported from a worker
 * thread, and last through a real key-value store whose file is made to refuse writes. Outcomes
 * reach SaveHealth as work posted to the main thread, so the tests run a frame phase before they
 * look at the events. The fixture shares one SaveHealth across closing and reopening the database,
 * which lets a streak be followed over the whole life of the file.
 */
#include "storage/save_health.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/scheduler.h"
#include "storage/database_provider.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"
#include "storage/persistent_data.h"
#include "storage/sql_database.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;
using plumtest::RunFramesUntil;

// Counts what a listener (the popup) hears, while it lives.
class Heard {
 public:
  // Both callbacks capture this object, so it has to unsubscribe before it goes, and the
  // SaveHealth it refers to must outlive it.
  explicit Heard(SaveHealth& health)
      : health_(health),
        failedToken_(health.OnFailureStarted().Add([this](const std::string& reason) { failures.push_back(reason); })),
        recoveredToken_(health.OnRecovered().Add([this] { ++recoveries; })) {}
  ~Heard() {
    health_.OnFailureStarted().Remove(failedToken_);
    health_.OnRecovered().Remove(recoveredToken_);
  }
  // A copy would hold the same tokens and remove them a second time, while the callbacks still
  // pointed at the first object.
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  std::vector<std::string> failures;
  int recoveries = 0;

 private:
  SaveHealth& health_;
  SaveHealth::FailureStarted::Token failedToken_;
  SaveHealth::Recovered::Token recoveredToken_;
};

TEST(SaveHealthTest, AStreakStartsOnceAndEndsWhenEveryFailedTargetHasBeenWrittenAgain) {
  auto health = std::make_shared<SaveHealth>();
  Heard heard(*health);

  health->RecordSuccess("Game.A");  // nothing was failing
  EXPECT_EQ(heard.recoveries, 0);
  health->RecordFailure("Game.A", "disk full");
  // A second target joins the running streak: the failing set is no longer empty, so no event is
  // raised, though LastReason becomes "read-only" until the next failure.
  health->RecordFailure("Game.B", "read-only");
  health->RecordFailure("Game.A", "disk full");
  EXPECT_EQ(heard.failures, std::vector<std::string>{"disk full"});
  EXPECT_EQ(health->LastReason(), "disk full");

  // A target that never failed proves nothing about the ones that did.
  health->RecordSuccess("Game.C");
  // Takes A out of {A, B}. A failed twice but is in the set once, so one success is enough for it.
  health->RecordSuccess("Game.A");
  EXPECT_TRUE(health->IsFailing());
  EXPECT_EQ(heard.recoveries, 0);
  health->RecordSuccess("Game.B");
  EXPECT_FALSE(health->IsFailing());
  EXPECT_EQ(heard.recoveries, 1);

  // The set was empty again, so this failure starts a second streak and is heard.
  health->RecordFailure("Game.C", "again");
  EXPECT_EQ(heard.failures, (std::vector<std::string>{"disk full", "again"}));
}

TEST(SaveHealthTest, OutcomesFromAWorkerAreRecordedOnTheMainThreadWithTheInnermostReason) {
  plumtest::TestEnvironment env;
  auto health = std::make_shared<SaveHealth>();
  Heard heard(*health);
  std::thread worker([&] {
    try {
      try {
        throw std::runtime_error("database or disk is full");
      } catch (...) {
        // Must be thrown inside the handler, because throw_with_nested takes the exception being
        // handled as the inner one. The expected reason is that inner message and not this longer
        // one.
        std::throw_with_nested(DatabaseException("Failed to save of type CreditsDAO with error database or disk is full"));
      }
    } catch (...) {
      health->ReportWrite("Game.CreditsDAO", std::current_exception());
    }
  });
  // ReportWrite has returned once the thread is joined, so the empty list checked next shows that
  // the outcome was posted and not recorded on the worker.
  worker.join();
  EXPECT_TRUE(heard.failures.empty()) << "recorded only when the main thread runs posted work";
  engine::Scheduler::Main().RunFramePhase();
  EXPECT_EQ(heard.failures, std::vector<std::string>{"database or disk is full"});

  std::thread([&] { health->ReportWrite("Game.CreditsDAO", nullptr); }).join();
  engine::Scheduler::Main().RunFramePhase();
  EXPECT_EQ(heard.recoveries, 1);
}

// The key-value store on a database file that stops taking writes, and takes them again.
class FailingWriteTest : public ::testing::Test {
 public:  // the faults below act on the fixture
  struct Fault {
    const char* what;
    std::function<void(FailingWriteTest&)> apply;
    std::function<void(FailingWriteTest&)> undo;
    // The innermost SQLite message, compared word for word with what the listener hears.
    const char* reason;
    // Applied while the game is closed (a file opened read-only stays so).
    bool beforeOpening = false;
    // Made of file permissions, which do not bind root.
    bool permissions = false;
  };

  void SetUp() override { Open(); }
  void TearDown() override { Close(); }

  void Open() {
    provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::Ignore, false, health);
    store = Await(PersistentData::Create(provider));
  }
  void Close() {
    // The store goes before the database it writes through. Shutdown then serves what is queued
    // and joins the worker, so the connection is closed when Open makes a new one on the same
    // path.
    store.reset();
    if (provider) Database()->Shutdown();
    provider.reset();
  }
  std::shared_ptr<SQLDatabase> Database() const {
    return std::dynamic_pointer_cast<SQLDatabase>(provider->GetDatabase(false));
  }
  // Runs SQL on the database's own connection, in its queue.
  void OnWorker(std::function<void(SqliteConnection&)> work) {
    Database()->EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
        [work = std::move(work)](DatabaseSession& session, bool, std::any&) {
          work(session.Connection());
          return true;
        },
        std::nullopt));
  }
  // Requests are served in order, and each hands its outcome to the main thread before the next
  // one runs: once a request queued now is served, one more pass of the main thread's posted
  // work records every earlier write's outcome.
  void Barrier() {
    // The completion works on a copy of this source, and that copy completes the task awaited
    // below.
    engine::CompletionSource<void> served;
    Database()->EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
        [](DatabaseSession&, bool, std::any&) { return true; }, std::nullopt,
        [served](AsyncDatabaseRequest&) mutable { served.SetResult(); }));
    Await(served.Task());
    engine::Scheduler::Main().RunFramePhase();
  }
  // Asks the system instead of reading the mode bits, so a user whom the bits do not bind gets
  // true even after the chmod.
  bool Writable(const std::filesystem::path& target) const { return ::access(target.c_str(), W_OK) == 0; }

  plumtest::TestEnvironment env;
  // Built from env, which therefore has to be declared first.
  std::string path = env.File("GameDatabase.db");
  std::shared_ptr<SaveHealth> health = std::make_shared<SaveHealth>();
  std::shared_ptr<DatabaseProvider> provider;
  std::shared_ptr<PersistentData> store;
};

TEST_F(FailingWriteTest, AFailedWriteStaysUnsavedIsReportedOnceAndIsWrittenOnceTheFileTakesWritesAgain) {
  const std::vector<Fault> faults = {
      {"the folder takes no new file (the journal)",
       [](FailingWriteTest& t) { std::filesystem::create_directory(t.path + "-journal"); },
       [](FailingWriteTest& t) { std::filesystem::remove(t.path + "-journal"); }, "disk I/O error"},
      {"the disk is full",
       [](FailingWriteTest& t) {
         // The page limit belongs to a connection and is not stored in the file, so it has to be
         // set on the worker's own connection. With the limit at the present page count, a write
         // that needs one more page fails as on a full disk.
         t.OnWorker([](SqliteConnection& c) {
           auto count = c.Prepare("pragma page_count");
           count.Step();
           c.Execute("pragma max_page_count = " + std::to_string(count.ColumnInt64(0)));
         });
       },
       [](FailingWriteTest& t) { t.OnWorker([](SqliteConnection& c) { c.Execute("pragma max_page_count = 1073741823"); }); },
       "database or disk is full"},
      {"the folder is read-only",
       [](FailingWriteTest& t) { ::chmod(t.env.Folder().c_str(), 0555); },
       [](FailingWriteTest& t) { ::chmod(t.env.Folder().c_str(), 0755); }, "attempt to write a readonly database", false,
       true},
      {"the file is read-only", [](FailingWriteTest& t) { ::chmod(t.path.c_str(), 0444); },
       [](FailingWriteTest& t) { ::chmod(t.path.c_str(), 0644); }, "attempt to write a readonly database", true, true},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // A new listener for each fault starts its counts at zero, while health carries on; each fault
    // must therefore end its streak before the next one begins.
    Heard heard(*health);
    if (fault.beforeOpening) {
      Close();
      fault.apply(*this);
      Open();
    } else {
      fault.apply(*this);
    }
    // Checked after the fault was applied: a target that can still be written means the chmod had
    // no effect, and the writes below would succeed. The fault is undone first so that the next
    // one starts from normal permissions.
    if (fault.permissions && Writable(fault.beforeOpening ? std::filesystem::path(path) : env.Folder())) {
      fault.undo(*this);
      std::cout << "[ SKIPPED  ] " << fault.what << ": file permissions do not bind this user\n";
      continue;
    }

    // A new key each time, large enough to need new pages.
    const std::string key = std::string("Gems when ") + fault.what;
    // The fault's text makes the value differ from fault to fault. For "the disk is full", 16
    // characters, the length is 20016, which is also the Level saved below.
    const std::string gems = std::string(20000, 'g') + fault.what;
    store->SetValue(key, gems);
    Barrier();
    EXPECT_TRUE(store->HasUnsavedValues());
    store->SetValue("Level", static_cast<int>(gems.size()));  // takes the unsaved value along
    // Makes the failing writes go out once more, so the single report expected below covers
    // several failures.
    store->SaveUnsaved();
    Barrier();
    EXPECT_EQ(heard.failures, std::vector<std::string>{fault.reason}) << "one report for the whole streak";
    EXPECT_TRUE(store->HasUnsavedValues());
    EXPECT_TRUE(store->GetValue<std::string>(key, "") == gems) << "kept in memory";

    fault.undo(*this);
    // After a read-only error the worker opens the file again before its next write, so this save
    // goes through a fresh connection; the old one would stay read-only whatever the file's
    // permissions are now.
    store->SaveUnsaved();
    Barrier();
    EXPECT_FALSE(store->HasUnsavedValues());
    EXPECT_EQ(heard.recoveries, 1);
    EXPECT_FALSE(health->IsFailing());

    // Reopening drops the values held in memory, so the checks below read what really reached the
    // file.
    Close();
    Open();
    EXPECT_TRUE(store->GetValue<std::string>(key, "") == gems);
    EXPECT_EQ(store->GetValue("Level", 0), static_cast<int>(gems.size()));
  }
}

}  // namespace
}  // namespace KorvixGames::Database
