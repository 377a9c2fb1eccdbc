/*
 * Checks that writes made inside a OneRequestScope reach each database as one request, in order
 * and as one transaction. The fake counts the requests passed to it, while rows are read back
 * through its inner database. Tasks returned inside a scope are awaited only after it closes,
 * because nothing is queued before then and they could not finish.
 */
#include "storage/one_request_scope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "storage/fake_database.h"
#include "storage/storage_test_world.h"
#include "storage/test_environment.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;
using plumtest::FakeDatabase;
using plumtest::ErrorOf;

struct LevelRow {
  std::string Id;
  int Level = 0;
  static constexpr auto Columns() { return Table(PrimaryKey("Id", &LevelRow::Id), Column("Level", &LevelRow::Level)); }
};

struct BalanceRow {
  std::string Id;
  double Value = 0;
  static constexpr auto Columns() {
    return Table(PrimaryKey("Id", &BalanceRow::Id), Column("Value", &BalanceRow::Value));
  }
};

class OneRequestScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sql = SQLDatabase::Open("Game", env.File("Game.db"));
    database = std::make_shared<FakeDatabase>(sql);
  }
  void TearDown() override { sql->Shutdown(); }

  // Reads past the fake, so checking the table does not disturb the request count.
  template <typename Row>
  std::vector<Row> Rows() {
    return Await(database->inner->GetTable<Row>());
  }

  plumtest::TestEnvironment env;
  std::shared_ptr<SQLDatabase> sql;
  std::shared_ptr<FakeDatabase> database;
};

// Three calls on two tables, one of them from a nested scope, must end as a single request. "HC"
// is inserted and then deleted within it, so only "SC" remains if the order is kept.
TEST_F(OneRequestScopeTest, WritesInsideAScopeAreOneRequestQueuedWhenTheOutermostScopeCloses) {
  engine::Task<void> level, balance, deleted;
  {
    OneRequestScope together;
    level = database->InsertData(LevelRow{"branch", 2});
    {
      OneRequestScope inner;  // joins the outer one
      balance = database->InsertData(std::vector<BalanceRow>{{"SC", 5}, {"HC", 1}});
      deleted = database->DeleteData(BalanceRow{"HC", 1});
    }
    EXPECT_TRUE(OneRequestScope::IsOpen());
    EXPECT_EQ(database->requests, 0) << "held until the outer scope closes";
  }
  EXPECT_FALSE(OneRequestScope::IsOpen());
  EXPECT_EQ(database->requests, 1);
  Await(level);
  Await(balance);
  Await(deleted);

  const auto levels = Rows<LevelRow>();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].Level, 2);
  const auto balances = Rows<BalanceRow>();
  ASSERT_EQ(balances.size(), 1u) << "the writes ran in the order made: the delete came last";
  EXPECT_EQ(balances[0].Id, "SC");

  // Outside a scope every write is a request of its own, as before.
  database->requests = 0;
  // With no scope open each call is queued at once, so two writes count as two requests.
  Await(database->InsertData(LevelRow{"branch", 3}));
  Await(database->InsertData(BalanceRow{"SC", 4}));
  EXPECT_EQ(database->requests, 2);
}

// A debit and a level change share a scope and the level is refused. The debit runs first and
// succeeds by itself, so only a rollback of the whole transaction can bring the balance back to
// 10.
TEST_F(OneRequestScopeTest, AFailingWriteUndoesTheWholeRequestAndFailsEveryWaiterNamingItsTables) {
  {
    // The table is made by hand before its first use, because the CHECK that refuses -1 does not
    // come from the row type. The block closes this second connection before the database writes.
    SqliteConnection setup(env.File("Game.db"));
    setup.Execute("create table LevelRow(Id varchar primary key not null, Level integer check(Level >= 0))");
  }
  // Awaited so that the balance of 10 is committed separately and cannot be undone with the
  // failing request.
  Await(database->InsertData(BalanceRow{"SC", 10}));
  engine::LogCapture log;
  engine::Task<void> debit, level;
  {
    OneRequestScope together;
    debit = database->InsertData(BalanceRow{"SC", 3});
    level = database->InsertData(LevelRow{"branch", -1});
  }
  // The tables appear in order of first write, and both tasks carry this same text although only
  // LevelRow broke the rule.
  const std::string expected =
      "Failed to save of type BalanceRow, LevelRow with error CHECK constraint failed: Level >= 0";
  EXPECT_EQ(ErrorOf(debit), expected);
  EXPECT_EQ(ErrorOf(level), expected);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, expected));

  const auto balances = Rows<BalanceRow>();
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0].Value, 10) << "the debit went with the refused level";
  EXPECT_TRUE(Rows<LevelRow>().empty());

  // The next request runs as usual.
  Await(database->InsertData(LevelRow{"branch", 1}));
  EXPECT_EQ(Rows<LevelRow>().size(), 1u);
}

// The writes alternate between two databases inside one scope: first, other, first. Grouping must
// still give one request to each, with both of the first database's rows in its own.
TEST_F(OneRequestScopeTest, EachDatabaseGetsOneRequestOfItsOwnWrites) {
  auto otherSql = SQLDatabase::Open("Other", env.File("Other.db"));
  auto other = std::make_shared<FakeDatabase>(otherSql);
  {
    OneRequestScope together;
    static_cast<void>(database->InsertData(LevelRow{"a", 1}));
    static_cast<void>(other->InsertData(LevelRow{"b", 2}));
    static_cast<void>(database->InsertData(BalanceRow{"SC", 1}));
  }
  EXPECT_EQ(database->requests, 1);
  EXPECT_EQ(other->requests, 1);
  EXPECT_EQ(Rows<LevelRow>().size(), 1u);
  EXPECT_EQ(Rows<BalanceRow>().size(), 1u);
  // Only "b" may be here; finding "a" as well would mean that a write went to the wrong database.
  const auto otherRows = Await(otherSql->GetTable<LevelRow>());
  ASSERT_EQ(otherRows.size(), 1u);
  EXPECT_EQ(otherRows[0].Id, "b");
  otherSql->Shutdown();
}

}  // namespace
}  // namespace KorvixGames::Database
