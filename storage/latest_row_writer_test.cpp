/*
 * Checks how LatestRowWriter coalesces values and how it keeps order with a OneRequestScope,
 * against a real SQLite file behind a counting fake. The worker is held while a test writes, so
 * values pile up as they would behind a slow file. Stored() then releases the worker, lets the
 * queue drain and returns what reached the table.
 */
#include "storage/latest_row_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/fake_database.h"
#include "storage/one_request_scope.h"
#include "storage/sql_database.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;

struct CounterRow {
  std::string Id;
  double Value = 0;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &CounterRow::Id), Column("Value", &CounterRow::Value));
  }
};

class LatestRowWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sql = SQLDatabase::Open("Game", env.File("Game.db"));
    database = std::make_shared<plumtest::FakeDatabase>(sql);
    // The worker takes nothing until the test lets it, as a worker behind a slow file would.
    SQLDatabase::HoldRequests(true);
  }
  // The hold is switched by a static call, not per database, so it is lifted here even when a test
  // ended early.
  void TearDown() override {
    SQLDatabase::HoldRequests(false);
    sql->Shutdown();
  }

  // Lifts the hold, so a test that wants values to pile up again must set it anew. Reading through
  // `inner` keeps this read out of the fake's request count.
  std::map<std::string, double> Stored() {
    SQLDatabase::HoldRequests(false);
    plumtest::TestEnvironment::WaitForDatabases();
    std::map<std::string, double> values;
    for (const auto& row : Await(database->inner->GetTable<CounterRow>())) values[row.Id] = row.Value;
    return values;
  }

  plumtest::TestEnvironment env;
  std::shared_ptr<SQLDatabase> sql;
  std::shared_ptr<plumtest::FakeDatabase> database;
};

// The first "collected" value queues a request and the other 499 only replace the row it will
// take, so 501 calls make two requests and the file gets 500.
TEST_F(LatestRowWriterTest, AKeyHasOneRequestQueuedWhichWritesItsNewestValue) {
  LatestRowWriter<CounterRow> writer(database);
  for (int i = 1; i <= 500; ++i) writer.Write("collected", CounterRow{"collected", static_cast<double>(i)});
  writer.Write("claimed", CounterRow{"claimed", 1});
  EXPECT_EQ(database->requests, 2) << "one per key, however many values";
  EXPECT_EQ(database->writes["CounterRow"], 2);

  EXPECT_EQ(Stored(), (std::map<std::string, double>{{"claimed", 1}, {"collected", 500}}));

  // Once written, the next value takes a request of its own again.
  SQLDatabase::HoldRequests(true);
  writer.Write("collected", CounterRow{"collected", 501});
  EXPECT_EQ(database->requests, 3);
  EXPECT_EQ(Stored().at("collected"), 501);
}

// Value 7 waits under ticket 1, the scope's write of 8 erases it, and 9 waits under ticket 2. The
// first request then finds ticket 2 instead of its own and writes nothing. Without tickets it
// would take 9 early, and the scope's 8 would overwrite it.
TEST_F(LatestRowWriterTest, AWriteInsideAScopeGoesWithTheScopeAndTheNextValueIsWrittenAfterIt) {
  LatestRowWriter<CounterRow> writer(database);
  writer.Write("quest", CounterRow{"quest", 7});
  {
    OneRequestScope together;
    writer.Write("quest", CounterRow{"quest", 8});
    static_cast<void>(database->InsertData(CounterRow{"reward", 1}));
  }
  writer.Write("quest", CounterRow{"quest", 9});
  EXPECT_EQ(database->requests, 3) << "the waiting request, the scope's and one after it";
  EXPECT_EQ(Stored(), (std::map<std::string, double>{{"quest", 9}, {"reward", 1}}))
      << "the value given after the scope is the last one written";
}

}  // namespace
}  // namespace KorvixGames::Database
