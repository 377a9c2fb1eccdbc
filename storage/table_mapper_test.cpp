#include "storage/table_mapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/sqlite_error.h"

namespace KorvixGames::Database {
namespace {

enum class Mood { Calm = 0, Busy = 3 };

namespace nested {
struct Holder {
  struct ClockRow {
    std::string Id;
    engine::DateTime Start;
    double Seconds = 0;
    float Scale = 1.0f;
    bool Running = false;
    int Count = 7;
    Mood State = Mood::Calm;
    std::optional<std::string> Note;

    static constexpr auto Columns() {
      return Table(PrimaryKey("Id", &ClockRow::Id), Column("Start", &ClockRow::Start),
                   Column("Seconds", &ClockRow::Seconds), Column("Scale", &ClockRow::Scale),
                   Column("Running", &ClockRow::Running), Column("Count", &ClockRow::Count),
                   Column("State", &ClockRow::State), Column("Note", &ClockRow::Note));
    }
  };
};
}  // namespace nested

using ClockRow = nested::Holder::ClockRow;
using Mapper = TableMapper<ClockRow>;

static_assert(RowSchema<ClockRow>::kTableName == "ClockRow", "namespaces and enclosing classes are dropped");
static_assert(RowSchema<ClockRow>::FindColumn("running") == std::optional<std::string_view>("Running"));
static_assert(!RowSchema<ClockRow>::FindColumn("Id = 1 or 1").has_value());

struct Declared {
  std::string name;
  std::string type;
  bool key;
  bool notNull;
};

std::vector<Declared> TableInfo(SqliteConnection& connection, const std::string& table) {
  auto statement = connection.Prepare("select name, type, pk, \"notnull\" from pragma_table_info(?) order by cid");
  statement.Bind(1, table);
  std::vector<Declared> out;
  while (statement.Step())
    out.push_back({statement.ColumnText(0), statement.ColumnText(1), statement.ColumnInt64(2) != 0,
                   statement.ColumnInt64(3) != 0});
  return out;
}

TEST(TableMapper, CreatesOneColumnPerFieldInDeclarationOrderWithDeclaredTypes) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  Mapper::CreateTable(connection);  // "if not exists": a second time changes nothing

  const auto info = TableInfo(connection, "ClockRow");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Id", "varchar"},  {"Start", "datetime"}, {"Seconds", "float"}, {"Scale", "float"},
      {"Running", "integer"}, {"Count", "integer"}, {"State", "integer"}, {"Note", "varchar"}};
  ASSERT_EQ(info.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(info[i].name, expected[i].first);
    EXPECT_TRUE(detail::SameIdentifier(info[i].type, expected[i].second)) << info[i].type;
    EXPECT_EQ(info[i].key, i == 0) << info[i].name;
  }
  EXPECT_TRUE(info[0].notNull);

  // SQLite reports some type names in its own case; the stored definition keeps ours.
  auto schema = connection.Prepare("select sql from sqlite_master where name = 'ClockRow'");
  ASSERT_TRUE(schema.Step());
  EXPECT_EQ(schema.ColumnText(0),
            "CREATE TABLE \"ClockRow\"(\"Id\" varchar primary key not null, \"Start\" datetime, "
            "\"Seconds\" float, \"Scale\" float, \"Running\" integer, \"Count\" integer, "
            "\"State\" integer, \"Note\" varchar)");
}

TEST(TableMapper, EveryFieldTypeRoundTrips) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  ClockRow row;
  row.Id = "a'; drop table ClockRow; --";
  row.Start = engine::DateTime(2031, 12, 31, 23, 59, 58, engine::DateTimeKind::Utc);
  row.Seconds = 1.0 / 3.0;
  row.Scale = 0.25f;
  row.Running = true;
  row.Count = -42;
  row.State = Mood::Busy;
  row.Note = "é ✓";
  Mapper::Insert(connection, {row});

  const auto rows = Mapper::SelectAll(connection);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Id, row.Id);
  EXPECT_EQ(rows[0].Start, row.Start);
  EXPECT_EQ(rows[0].Start.Kind(), engine::DateTimeKind::Utc);
  EXPECT_EQ(rows[0].Seconds, row.Seconds);
  EXPECT_EQ(rows[0].Scale, row.Scale);
  EXPECT_TRUE(rows[0].Running);
  EXPECT_EQ(rows[0].Count, -42);
  EXPECT_EQ(rows[0].State, Mood::Busy);
  EXPECT_EQ(rows[0].Note, row.Note);

  auto stored = connection.Prepare("select Running, Start, Note is null from ClockRow");
  ASSERT_TRUE(stored.Step());
  EXPECT_EQ(stored.ColumnInt64(0), 1);
  EXPECT_EQ(stored.ColumnText(1), "2031-12-31 23:59:58");
}

TEST(TableMapper, NullAndMissingColumnsKeepFieldDefaults) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  connection.Execute("insert into ClockRow(Id, Count, Note) values ('n', null, null)");

  // Only two columns selected, one of them named like no field: both leave the rest alone.
  auto partial = Mapper::Query(connection, "select Id, 5 as Unknown from ClockRow", {});
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].Id, "n");
  EXPECT_EQ(partial[0].Count, 7);
  EXPECT_EQ(partial[0].Scale, 1.0f);

  auto full = Mapper::SelectAll(connection);
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].Count, 7);
  EXPECT_FALSE(full[0].Note.has_value());
}

TEST(TableMapper, AddsMissingColumnsToAnOlderTableAndKeepsItsOwn) {
  SqliteConnection connection(":memory:");
  connection.Execute("create table ClockRow(Id varchar primary key, Seconds float, Legacy integer)");
  connection.Execute("insert into ClockRow values ('old', 2.5, 9)");
  Mapper::CreateTable(connection);

  std::vector<std::string> names;
  for (const auto& column : TableInfo(connection, "ClockRow")) names.push_back(column.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Id", "Seconds", "Legacy", "Start", "Scale", "Running", "Count",
                                             "State", "Note"}));
  const auto rows = Mapper::SelectAll(connection);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Seconds, 2.5);
  EXPECT_EQ(rows[0].Count, 7);
  EXPECT_EQ(rows[0].Start, engine::DateTime());
}

TEST(TableMapper, UnparsableDateTimeTextFailsTheRead) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  connection.Execute("insert into ClockRow(Id, Start) values ('x', 'yesterday')");
  EXPECT_THROW(Mapper::SelectAll(connection), std::invalid_argument);
}

}  // namespace
}  // namespace KorvixGames::Database
