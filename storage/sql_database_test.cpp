/*
 * Runs SQLDatabase against real files: requests are queued from the test, served by the database's
 * worker, and their results awaited or their errors compared as text. Many tests then read the
 * file through a separate connection, so that they judge what was committed and not what the
 * database object remembers. The later tests steer the worker's timing, with a foreign reader that
 * keeps the file locked or a request that holds the worker until told to go on, to check retrying,
 * closing, abandoning and the handling of a damaged file.
 */
#include "storage/sql_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log_capture.h"
#include "storage/credits_dao.h"
#include "storage/credits_persistence_manager.h"
#include "storage/crash_report_log.h"
#include "storage/database_exception.h"
#include "storage/database_provider.h"
#include "storage/database_tools.h"
#include "storage/persistent_data.h"
#include "storage/save_health.h"
#include "storage/request_bodies.h"
#include "storage/sqlite_connection.h"
#include "storage/sqlite_error.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;
using plumtest::ErrorOf;
using plumtest::RunFramesUntil;

namespace v1 {
// The three ItemRow classes differ in namespace but share one table name, so they act as
// successive versions of a program opening the same file.
struct ItemRow {
  std::string Id;
  int Count = 0;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &ItemRow::Id), Column("Count", &ItemRow::Count));
  }
};
}  // namespace v1

// The same table after the row class gained two properties, each declared so that the rows
// written before them (NULL in the new columns) still read.
namespace v2 {
struct ItemRow {
  std::string Id;
  int Count = 0;
  // The initial value is also what a NULL in this column reads as, because the column is declared
  // with ColumnDefaultOnNull.
  std::string Label = "unnamed";
  std::optional<engine::DateTime> Seen;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &ItemRow::Id), Column("Count", &ItemRow::Count),
                 ColumnDefaultOnNull("Label", &ItemRow::Label), Column("Seen", &ItemRow::Seen));
  }
};
}  // namespace v2

// A later property with no safe reading of NULL: the rows written before it cannot be read.
namespace v3 {
struct ItemRow {
  std::string Id;
  int Count = 0;
  std::string Label = "unnamed";
  std::optional<engine::DateTime> Seen;
  // Neither optional nor given a default for NULL, so a row with NULL here fails to read and is
  // skipped with a logged error.
  engine::DateTime Expires;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &ItemRow::Id), Column("Count", &ItemRow::Count),
                 ColumnDefaultOnNull("Label", &ItemRow::Label), Column("Seen", &ItemRow::Seen),
                 Column("Expires", &ItemRow::Expires));
  }
};
}  // namespace v3

using v2::ItemRow;

ItemRow Item(std::string id, int count, std::string label = "unnamed") {
  ItemRow row;
  row.Id = std::move(id);
  row.Count = count;
  row.Label = std::move(label);
  return row;
}

// Rows read with a connection of its own, as the next start of the game would see them.
std::vector<std::pair<std::string, std::int64_t>> RowsInFile(const std::string& path, const std::string& table) {
  SqliteConnection connection(path);
  // Ordered by Id, so the result can be compared with a fixed list whatever order the rows were
  // written in.
  auto statement = connection.Prepare("select Id, Count from \"" + table + "\" order by Id");
  std::vector<std::pair<std::string, std::int64_t>> rows;
  while (statement.Step()) rows.emplace_back(statement.ColumnText(0), statement.ColumnInt64(1));
  return rows;
}

class SQLDatabaseTest : public ::testing::Test {
 protected:
  // Opens without a SaveHealth, so failures show in the task and the logs alone. Each name gives a
  // file and a worker of its own.
  std::shared_ptr<SQLDatabase> Open(const std::string& name = "Game") {
    return SQLDatabase::Open(name, env.File(name + ".db"));
  }

  plumtest::TestEnvironment env;
};

TEST_F(SQLDatabaseTest, WritesAreServedInOrderAndTheLaterRowWins) {
  auto db = Open();
  auto first = db->InsertData(Item("a", 1));
  // The same primary key as the first write: the row is replaced, which leaves one row with Count
  // 2 instead of a constraint error.
  auto second = db->InsertData(Item("a", 2));
  Await(second);
  EXPECT_TRUE(first.IsCompleted()) << "served in the order of the calls";
  const auto rows = Await(db->GetTable<ItemRow>());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Count, 2);
}

TEST_F(SQLDatabaseTest, RowsAreCopiedWhenQueued) {
  auto db = Open();
  ItemRow row = Item("a", 1);
  std::vector<ItemRow> list = {Item("b", 1)};
  auto single = db->InsertData(row);
  auto several = db->InsertData(list);
  // The writes may still be waiting in the queue here. If they referred to the caller's rows, 99
  // could reach the file.
  row.Count = 99;
  list[0].Count = 99;
  Await(several);
  const auto rows = Await(db->GetTable<ItemRow>());
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& stored : rows) EXPECT_EQ(stored.Count, 1) << stored.Id;
}

TEST_F(SQLDatabaseTest, EmptyListCreatesTheTableAndWritesNothing) {
  auto db = Open();
  Await(db->InsertData(std::vector<ItemRow>{}));
  db->Shutdown();
  SqliteConnection check(env.File("Game.db"));
  // The columns stand in the order in which Columns() lists them.
  EXPECT_EQ(check.TableColumns("ItemRow"), (std::vector<std::string>{"Id", "Count", "Label", "Seen"}));
  EXPECT_TRUE(RowsInFile(env.File("Game.db"), "ItemRow").empty());
}

TEST_F(SQLDatabaseTest, DeleteByPrimaryKeyOneOrMany) {
  auto db = Open();
  // Not awaited: requests run in the order they were queued, so awaiting the last delete waits for
  // this insert and the first delete too.
  static_cast<void>(db->InsertData(std::vector<ItemRow>{Item("a", 1), Item("b", 2), Item("c", 3), Item("d", 4)}));
  // Only the key matters for a delete.
  static_cast<void>(db->DeleteData(Item("b", 0, "other")));
  // A key that is not in the table is no error. Of a, b, c and d, the first delete takes b and
  // this one takes a, which leaves c and d.
  Await(db->DeleteData(std::vector<ItemRow>{Item("a", 0), Item("missing", 0)}));
  db->Shutdown();
  EXPECT_EQ(RowsInFile(env.File("Game.db"), "ItemRow"),
            (std::vector<std::pair<std::string, std::int64_t>>{{"c", 3}, {"d", 4}}));
}

TEST_F(SQLDatabaseTest, ReadQueryBindsPositionalArguments) {
  auto db = Open();
  static_cast<void>(db->InsertData(std::vector<ItemRow>{Item("a", 1), Item("b", 5), Item("c", 7), Item("it's", 9)}));
  struct Case {
    std::string query;
    std::vector<SqlValue> args;
    std::vector<std::string> ids;
  };
  // In the first case Count > 2 keeps b (5), c (7) and it's (9), and the second argument drops c.
  // In the last, 1 to 5.5 keeps a (1) and b (5), and the descending order puts b first.
  const std::vector<Case> cases = {
      {"select * from ItemRow where Count > ? and Id <> ? order by Id", {2, "c"}, {"b", "it's"}},
      {"select * from ItemRow where Id = ?", {"it's"}, {"it's"}},
      // A value that looks like SQL stays a value.
      {"select * from ItemRow where Id = ?", {"a' or '1'='1"}, {}},
      {"select Id from ItemRow where Count between ? and ? order by Count desc", {std::int64_t{1}, 5.5}, {"b", "a"}},
  };
  for (const auto& c : cases) {
    // The last query selects Id alone, so its rows carry no stored Count; that is why just the ids
    // are compared.
    const auto rows = Await(db->ReadQuery<ItemRow>(c.query, "query failed: {0}", c.args));
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.Id);
    EXPECT_EQ(ids, c.ids) << c.query;
  }
}

TEST_F(SQLDatabaseTest, ReadQueryErrorIsLoggedThroughItsTemplateAndFailsTheTask) {
  engine::LogCapture log;
  auto db = Open();
  // The template shapes the log line, while the task fails with SQLite's own message.
  auto task = db->ReadQuery<ItemRow>("select * from NoSuchTable", "Audio rows unreadable: {0}");
  EXPECT_EQ(ErrorOf(task), "no such table: NoSuchTable");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Audio rows unreadable: no such table: NoSuchTable"));
}

TEST_F(SQLDatabaseTest, GetObjectOrDefault) {
  auto db = Open();
  static_cast<void>(db->InsertData(std::vector<ItemRow>{Item("a", 1), Item("b", 2)}));

  auto found = Await(db->GetObjectOrDefault<ItemRow>("Id", "b"));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Count, 2);
  EXPECT_EQ(Await(db->GetObjectOrDefault<ItemRow>("count", 1))->Id, "a") << "column names ignore case";
  EXPECT_FALSE(Await(db->GetObjectOrDefault<ItemRow>("Id", "zzz")).has_value());

  // A column name cannot be bound as a value the way the second argument can, so a key that is not
  // one of the row's columns is refused by name. The count after the loop shows that the third key
  // dropped nothing.
  for (const std::string key : {"Nope", "Id = Id or 1", "Id; drop table ItemRow"}) {
    auto bad = db->GetObjectOrDefault<ItemRow>(key, "a");
    EXPECT_EQ(ErrorOf(bad), "GetObjectOrDefault: ItemRow has no column named \"" + key + "\"");
  }
  EXPECT_EQ(Await(db->GetTable<ItemRow>()).size(), 2u);
}

TEST_F(SQLDatabaseTest, DateTimeKeepsWholeSecondsInUtc) {
  auto db = Open();
  ItemRow row = Item("t", 0);
  // The 900 milliseconds are lost on the way: 13:05:07.900 reads back as 13:05:07.
  row.Seen = engine::DateTime(2024, 3, 9, 13, 5, 7, 900, engine::DateTimeKind::Utc);
  Await(db->InsertData(row));
  const auto read = Await(db->GetObjectOrDefault<ItemRow>("Id", "t"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Seen, engine::DateTime(2024, 3, 9, 13, 5, 7, engine::DateTimeKind::Utc));
  EXPECT_EQ(read->Seen.value().Kind(), engine::DateTimeKind::Utc);
  // The alias puts the stored Seen value into the string field Label, which shows the text kept in
  // the file.
  const auto text = Await(db->ReadQuery<ItemRow>("select Id, Seen as Label from ItemRow", "{0}"));
  EXPECT_EQ(text.at(0).Label, "2024-03-09 13:05:07");
}

TEST_F(SQLDatabaseTest, ANewPropertyBecomesAColumnAndOldRowsReadItsDefault) {
  {
    // The database goes at the end of this block, which drains its queue and closes the file, so
    // the next Open meets the table as the older class left it.
    auto db = Open();
    Await(db->InsertData(v1::ItemRow{"old", 3}));
  }
  auto db = Open();
  // The file has only Id and Count until now. The old row has no value for the two added columns,
  // so Label takes its default and Seen stays empty.
  const auto rows = Await(db->GetTable<v2::ItemRow>());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Count, 3);
  EXPECT_EQ(rows[0].Label, "unnamed");
  EXPECT_EQ(rows[0].Seen, std::nullopt);
  Await(db->InsertData(Item("new", 4, "fresh")));
  EXPECT_EQ(Await(db->GetObjectOrDefault<ItemRow>("Label", "fresh"))->Id, "new");

  // A column added without a safe NULL: the older rows are skipped, each with its id, and rows
  // written by the newer version read.
  engine::LogCapture log;
  v3::ItemRow current;
  current.Id = "current";
  current.Expires = engine::DateTime(2030, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
  // Brings the Expires column into the table, where the rows "old" and "new" hold NULL. Of the
  // three rows the read below returns one and logs the other two.
  Await(db->InsertData(current));
  const auto newer = Await(db->GetTable<v3::ItemRow>());
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0].Id, "current");
  for (const char* id : {"old", "new"})
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("Database: the ItemRow row \"") + id +
                                                         "\" cannot be read and was skipped: Expires is NULL"))
        << id;
}

// Tables whose definition (made before the row class got to it) refuses what is written.
struct GuardedRow {
  std::string Id;
  int Count = 0;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &GuardedRow::Id), Column("Count", &GuardedRow::Count));
  }
};

TEST_F(SQLDatabaseTest, AFailingWriteFailsEveryWaiterWithTheFilledTemplateAndTheNextRequestRuns) {
  {
    // Made before the database is opened, so the table keeps this stricter definition and the row
    // class finds it already there.
    SqliteConnection setup(env.File("Game.db"));
    setup.Execute("create table GuardedRow(Id varchar primary key not null, Count integer check(Count >= 0))");
    setup.Execute("insert into GuardedRow values ('kept', 1)");
    // The trigger makes a delete of an existing row fail with the text "rows are kept", which
    // stands in the expected message below.
    setup.Execute(
        "create trigger KeepRows before delete on GuardedRow begin select raise(abort, 'rows are kept'); end");
  }
  std::vector<std::string> crashLog;
  std::mutex crashMutex;
  // The worker writes to the crash log while it serves a request, so the sink runs on that thread
  // and the list needs the mutex.
  CrashReportLog::SetSink([&](const std::string& text) {
    std::lock_guard lock(crashMutex);
    crashLog.push_back(text);
  });
  engine::LogCapture log;
  auto db = Open();

  struct Case {
    std::function<engine::Task<void>()> write;
    std::string message;
  };
  // In the first case the row "fine" satisfies the check and "bad" does not; the write fails as a
  // whole, so "fine" must be missing from the rows read at the end.
  const std::vector<Case> cases = {
      {[&] { return db->InsertData(std::vector<GuardedRow>{{"fine", 1}, {"bad", -1}}); },
       "Failed to save of type GuardedRow with error CHECK constraint failed: Count >= 0"},
      {[&] { return db->DeleteData(GuardedRow{"kept", 1}); },
       "Failed to delete object of type GuardedRow with error rows are kept"},
  };
  for (const auto& c : cases) {
    auto task = c.write();
    std::vector<std::string> seen(2);
    // Two waiters on the one task both get the failure.
    auto watch = [](const engine::Task<void>* t, std::string* out) -> engine::Task<void> {
      try {
        co_await *t;
      } catch (const DatabaseException& e) {
        *out = e.what();
      }
    };
    // The coroutine keeps pointers to the task and to its element of seen, so both have to stay in
    // place until the awaits below are over.
    auto w1 = watch(&task, &seen[0]);
    auto w2 = watch(&task, &seen[1]);
    Await(w1);
    Await(w2);
    EXPECT_EQ(seen[0], c.message);
    EXPECT_EQ(seen[1], c.message);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.message));
    {
      std::lock_guard lock(crashMutex);
      ASSERT_FALSE(crashLog.empty());
      // rfind with position 0 finds the text only at the very start, so this tests that the entry
      // begins with the message, whatever follows it.
      EXPECT_EQ(crashLog.back().rfind(c.message, 0), 0u) << crashLog.back();
    }
    // The wrapped error is the SQLite one.
    try {
      task.Result();
    } catch (const DatabaseException& e) {
      // The outer error carries the readable message; the nested one keeps its SQLite type, which
      // the worker looks for when it decides whether the file is damaged or read-only.
      EXPECT_THROW(std::rethrow_if_nested(e), SqliteError);
    }
  }
  // The sink refers to crashLog and crashMutex, which end with this test.
  CrashReportLog::SetSink({});

  // The failed list was rolled back whole; the next request runs.
  Await(db->InsertData(GuardedRow{"after", 2}));
  const auto rows = Await(db->ReadQuery<GuardedRow>("select * from GuardedRow order by Id", "{0}"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Id, "after");
  EXPECT_EQ(rows[1].Id, "kept");
}

TEST_F(SQLDatabaseTest, DebugModeLogsEachReadsDebugText) {
  auto db = Open();
  for (const bool debug : {true, false}) {
    engine::LogCapture log;
    SQLDatabase::DebugMode.store(debug);
    // The worker logs the debug text before it completes the request, so the line is there, or
    // will not come, once the await returns.
    Await(db->GetTable<ItemRow>());
    Await(db->ReadQuery<ItemRow>("select * from ItemRow", "{0}"));
    EXPECT_EQ(log.Contains(engine::LogType::Log, "Getting table of type ItemRow async"), debug);
    EXPECT_EQ(log.Contains(engine::LogType::Log, "Reading Query select * from ItemRow to get list of type ItemRow async"),
              debug);
  }
  // The flag is shared by every database in the process, so it is left off for the tests that
  // follow.
  SQLDatabase::DebugMode.store(false);
}

// Another connection (another process, a file tool) reads the file and keeps its read
// transaction open, so no one can commit until it lets go.
class ForeignReader {
 public:
  explicit ForeignReader(const std::string& path) : connection_(path) {
    connection_.Execute("begin");
    // A plain begin takes no lock yet. The first read takes it, and the open transaction keeps it
    // until the commit.
    connection_.Execute("select count(*) from sqlite_master");
  }
  void Release() { connection_.Execute("commit"); }

 private:
  SqliteConnection connection_;
};

TEST_F(SQLDatabaseTest, ABusyWriteIsRolledBackAndRetriedWhileTheOtherDatabasesGoOn) {
  auto db = Open("Game");
  auto other = Open("Other");
  db->SetBusyGiveUpTime(std::chrono::hours(1));  // retried until the reader lets go
  Await(db->InsertData(std::vector<ItemRow>{}));  // the file and table exist

  ForeignReader reader(env.File("Game.db"));
  // An insert like InsertData's that counts its attempts.
  std::atomic<int> attempts{0};
  engine::CompletionSource<void> done;
  db->EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
      [&attempts](DatabaseSession& session, bool lastAttempt, std::any&) {
        // Counted on the worker and read by the test's thread, hence atomic.
        ++attempts;
        return RequestBodies::Write(session, lastAttempt, RequestBodies::kSaveErrorTemplate, "ItemRow", [&] {
          TableMapper<ItemRow>::Insert(session.Connection(), {Item("a", 1), Item("b", 2)});
        });
      },
      std::nullopt, [done](AsyncDatabaseRequest& r) mutable {
        if (r.success()) done.SetResult();
      }));
  // A second attempt means that the first ended busy, was rolled back and let go of the
  // process-wide lock before the pause.
  ASSERT_TRUE(RunFramesUntil([&] { return attempts >= 2; }));

  // Another file is served while this one backs off, and this one is still retrying after it.
  Await(other->InsertData(Item("x", 1)));
  Await(other->GetTable<ItemRow>());
  // Taken after the other database was served. A higher count later shows that this request was
  // still retrying then, so the other one did not merely wait for it to end.
  const int attemptsMeanwhile = attempts;
  ASSERT_TRUE(RunFramesUntil([&] { return attempts > attemptsMeanwhile; }));
  EXPECT_FALSE(done.Task().IsCompleted());

  reader.Release();
  Await(done.Task());
  EXPECT_EQ(Await(db->GetTable<ItemRow>()).size(), 2u);
  EXPECT_EQ(Await(other->GetTable<ItemRow>()).size(), 1u);
}

TEST_F(SQLDatabaseTest, AWriteBusyPastTheGiveUpTimeFailsWithTheBusyErrorAndKeepsNothing) {
  auto db = Open();
  // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms each, so eleven of them add up to 313 ms and
  // the twelfth attempt is the last at the latest. The request is told so and fails with SQLite's
  // message in the save template, not with the worker's own "stayed busy" text.
  db->SetBusyGiveUpTime(std::chrono::milliseconds(300));
  Await(db->InsertData(std::vector<ItemRow>{}));
  auto reader = std::make_unique<ForeignReader>(env.File("Game.db"));
  auto task = db->InsertData(std::vector<ItemRow>{Item("a", 1), Item("b", 2)});
  EXPECT_EQ(ErrorOf(task), "Failed to save of type ItemRow with error database is locked");
  // Destroying the reader closes its connection, which ends the open transaction and frees the
  // file for the next write.
  reader.reset();
  Await(db->InsertData(Item("c", 3)));
  db->Shutdown();
  EXPECT_EQ(RowsInFile(env.File("Game.db"), "ItemRow"), (std::vector<std::pair<std::string, std::int64_t>>{{"c", 3}}));
}

TEST_F(SQLDatabaseTest, QuittingDrainsTheQueueIntoTheFile) {
  for (const bool joinExplicitly : {true, false}) {
    SCOPED_TRACE(joinExplicitly ? "DatabaseTools::ShutdownAll" : "quit token only");
    // A database takes its quit token when it is opened, so the stop requested in the first pass
    // has to be cleared before the second Open.
    ThreadingUtility::ResetForTests();
    const std::string name = joinExplicitly ? "Joined" : "Unjoined";
    auto db = Open(name);
    // Quit-time saves: queued, never awaited, and the frames stop here.
    for (int i = 0; i < 50; ++i) static_cast<void>(db->InsertData(Item("row" + std::to_string(100 + i), i)));
    // A stop request wakes the worker but does not make it leave: it goes on until the queue is
    // empty, so the writes still waiting are served.
    ThreadingUtility::RequestQuit();
    if (joinExplicitly) {
      DatabaseTools::ShutdownAll();
      EXPECT_FALSE(db->IsOpen());
    } else {
      // Nobody joins the worker here, so the test has to poll. The database counts as closed only
      // after its queue was drained, so the 50 rows are committed by then.
      ASSERT_TRUE(RunFramesUntil([&] { return !db->IsOpen(); }));
    }
    EXPECT_EQ(RowsInFile(env.File(name + ".db"), "ItemRow").size(), 50u);

    // A request after the file was closed fails at once instead of waiting for ever.
    auto late = db->InsertData(Item("late", 0));
    // The failure is made on the calling thread, since no worker is left to do it.
    EXPECT_EQ(ErrorOf(late), "Database " + name + " is closed; the request was not run");
  }
}

// Holds the worker of `db` in a request until Release(), so that what is queued behind it is
// still queued when the test acts.
class HeldWorker {
 public:
  // Returns only once the worker is inside the request, so whatever is queued afterwards has to
  // wait. The request uses this object's flags and must have ended before the object goes. It also
  // runs under the process-wide write lock, so no other database can run a request while the
  // worker is held.
  explicit HeldWorker(SQLDatabase& db) {
    db.EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
        [this](DatabaseSession&, bool, std::any&) {
          running = true;
          while (!released) std::this_thread::yield();
          return true;
        },
        std::nullopt));
    while (!running) std::this_thread::yield();
  }
  // Lets the request end but does not wait for it; the caller still has to join the worker or
  // await something queued later.
  void Release() { released = true; }

 private:
  std::atomic<bool> running{false};
  std::atomic<bool> released{false};
};

TEST_F(SQLDatabaseTest, ReleasingADatabaseServesItsQueuedWritesFirst) {
  for (const bool explicitly : {true, false}) {
    SCOPED_TRACE(explicitly ? "Dispose" : "the last owner lets go");
    const std::string name = explicitly ? "Disposed" : "Released";
    auto db = Open(name);
    HeldWorker held(*db);
    std::vector<engine::Task<void>> writes;
    for (int i = 0; i < 20; ++i) writes.push_back(db->InsertData(Item("row" + std::to_string(10 + i), i)));
    if (explicitly) {
      // Dispose blocks until the worker ends, and the worker is still held, so the call needs a
      // thread of its own. Waiting for IsDisposed before the release makes sure that closing began
      // while the 20 writes were queued.
      std::thread disposer([&] { db->Dispose(); });
      while (!db->IsDisposed()) std::this_thread::yield();
      held.Release();
      disposer.join();
      EXPECT_FALSE(db->IsOpen());
    } else {
      held.Release();
    }
    // In the second pass this drops the last owner, and the destructor drains the queue and joins
    // the worker before the file is read.
    db.reset();
    EXPECT_EQ(RowsInFile(env.File(name + ".db"), "ItemRow").size(), 20u);
    // An empty text from ErrorOf means that the write succeeded.
    for (auto& write : writes) EXPECT_EQ(ErrorOf(write), "");
  }
}

TEST_F(SQLDatabaseTest, AbandonFailsQueuedRequestsAndLetsTheRunningOneFinish) {
  auto db = Open();
  std::atomic<bool> release{false};
  std::atomic<bool> running{false};
  // A request that holds the worker until the test lets it go.
  engine::CompletionSource<void> heldDone;
  db->EnqueueRequest(std::make_shared<AsyncDatabaseRequest>(
      [&](DatabaseSession& session, bool, std::any&) {
        running = true;
        while (!release) std::this_thread::yield();
        // The held request is the first to use this file, so it has to make the table itself.
        session.EnsureTable<ItemRow>();
        TableMapper<ItemRow>::Insert(session.Connection(), {Item("held", 1)});
        return true;
      },
      std::nullopt, [heldDone](AsyncDatabaseRequest& r) mutable {
        if (r.success()) heldDone.SetResult();
      }));
  auto queuedWrite = db->InsertData(Item("queued", 2));
  auto queuedRead = db->GetTable<ItemRow>();
  while (!running) std::this_thread::yield();

  // Abandon joins the worker, which is still inside the held request, so it would block this
  // thread before it could set release.
  std::thread abandoner([&] { db->Abandon(); });
  while (!db->IsDisposed()) std::this_thread::yield();
  // Set only after the database was marked abandoned. The worker then finishes this request and
  // leaves its loop without taking the two queued ones; the other way round it could have served
  // them.
  release = true;
  abandoner.join();

  EXPECT_FALSE(db->IsOpen());
  const std::string dropped = "Database Game was abandoned before the request ran";
  EXPECT_EQ(ErrorOf(queuedWrite), dropped);
  EXPECT_EQ(ErrorOf(queuedRead), dropped);
  Await(heldDone.Task());
  // The held row was written although Abandon came while its request was running; the queued row
  // is not there.
  EXPECT_EQ(RowsInFile(env.File("Game.db"), "ItemRow"), (std::vector<std::pair<std::string, std::int64_t>>{{"held", 1}}));
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps each byte as it is, so two reads can be compared exactly.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FixedCredits final : public ICreditsConfigProvider {
 public:
  const CreditConfig& GetCreditsConfig() override { return config; }
  // A starting balance of 10 differs from the 123456 stored in the test below, so writing it over
  // the file would change the bytes.
  CreditConfig config{0, {{"SC", 10}}};
};

TEST_F(SQLDatabaseTest, ADamagedFileFailsTheWalletLoadAndIsNeverWrittenOver) {
  const std::string path = env.File("GameDatabase.db");
  std::int64_t page = 0;
  std::int64_t pageSize = 0;
  {
    SqliteConnection setup(path);
    TableMapper<PersistentData::PersistentDataDAO>::CreateTable(setup);
    TableMapper<PersistentData::PersistentDataDAO>::Insert(setup, {{"Tutorial", "1"}});
    TableMapper<CreditsDAO>::CreateTable(setup);
    TableMapper<CreditsDAO>::Insert(setup, {{"SC", 123456}, {"HC", 40}});
    // The root page is where the table's tree begins. Overwriting that page breaks this table and
    // leaves the pages of the other one readable.
    auto root = setup.Prepare("select rootpage from sqlite_master where name = 'CreditsDAO'");
    ASSERT_TRUE(root.Step());
    page = root.ColumnInt64(0);
    auto size = setup.Prepare("pragma page_size");
    ASSERT_TRUE(size.Step());
    pageSize = size.ColumnInt64(0);
  }
  {
    // The wallet's page turns to noise.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so page 4 of 4096 bytes would start at 3 * 4096 = 12288. The
    // stream is opened for reading and writing together, which keeps the rest of the file.
    file.seekp((page - 1) * pageSize);
    const std::string junk(static_cast<std::size_t>(pageSize), '\xA5');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // Taken after the damage was done, since it is the damaged file that has to stay as it is.
  const std::string before = FileBytes(path);

  engine::LogCapture log;
  auto health = std::make_shared<SaveHealth>();
  auto provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::Ignore, false, health);
  auto wallet = std::make_shared<Persistence::CreditsPersistenceManager>(provider->GetDatabase(false),
                                                                        std::make_shared<FixedCredits>());
  // This failed read is where the worker learns of the damage: it records the reason for refusing
  // later writes and turns on query_only for its connection.
  EXPECT_EQ(ErrorOf(wallet->Init()), "database disk image is malformed");
  // What quitting would save: the wallet refuses to write the starting balances over the file.
  wallet->OnApplicationQuit();

  // Another table still reads, but its write is refused and reported.
  auto store = Await(PersistentData::Create(provider));
  EXPECT_EQ(store->GetValue("Tutorial", 0), 1);
  // The worker refuses this write without running the request, and reports the refusal with the
  // damage text as its reason.
  store->SetValue("Tutorial", 2);
  // The outcome comes as work posted to the main thread, so frames have to run until both the
  // store and health know of it.
  ASSERT_TRUE(RunFramesUntil([&] { return store->HasUnsavedValues() && health->IsFailing(); }));
  EXPECT_EQ(health->LastReason(),
            "The database GameDatabase is damaged (database disk image is malformed); nothing more is written to "
            "it, so the file stays as it is");

  // Nor does a read make the table it needs.
  EXPECT_EQ(ErrorOf(provider->GetDatabase(false)->GetTable<ItemRow>()), "attempt to write a readonly database");

  std::dynamic_pointer_cast<SQLDatabase>(provider->GetDatabase(false))->Shutdown();
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
  EXPECT_TRUE(FileBytes(path) == before) << "the damaged file was written to";
}

TEST_F(SQLDatabaseTest, EveryOpenedDatabaseIsListed) {
  // The list holds weak entries that may remain from earlier tests, so the test counts from its
  // present size instead of from zero.
  const auto before = DatabaseTools::INSTANCED_DATABASES.size();
  auto db = Open("Listed");
  ASSERT_EQ(DatabaseTools::INSTANCED_DATABASES.size(), before + 1);
  EXPECT_EQ(DatabaseTools::INSTANCED_DATABASES.back().lock(), db);
  // The name is a GUID in text form: 8, 4, 4, 4 and 12 hex digits with four hyphens make 36
  // characters.
  EXPECT_EQ(db->WorkThreadName().size(), 36u);
  db.reset();
  // Being listed does not keep a database alive; its entry stays in the list, expired.
  EXPECT_TRUE(DatabaseTools::INSTANCED_DATABASES.back().expired());
}

}  // namespace
}  // namespace KorvixGames::Database
