/*
 * Checks TableMapper against in-memory SQLite databases, using ClockRow as the mapped type. Each
 * test opens its own connection, lets CreateTable make or extend the table, and reads rows back
 * through Query or SelectAll. Good rows go in through Insert; raw SQL plants the NULLs and wrongly
 * typed values that the typed fields could not produce. Where a skipped row is expected, the
 * LogCapture is created before the query, because the error line is written while the rows are
 * being read.
 */
#include "storage/table_mapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "storage/sqlite_error.h"

namespace KorvixGames::Database {
namespace {

// The gap in the values separates the stored number from the enumerator's position: State = 3 must
// read back as Busy.
enum class Mood { Calm = 0, Busy = 3 };

namespace nested {
struct Holder {
  struct ClockRow {
    std::string Id;
    engine::DateTime Start;
    double Seconds = 0;
    float Scale = 1.0f;
    bool Running = false;
    // Not zero, so a default that was kept can be told from a NULL read as 0.
    int Count = 7;
    Mood State = Mood::Calm;
    std::optional<std::string> Note;

    // This order becomes both the column order in the created table and the bind positions in
    // Insert. A NULL is accepted for Count, which then keeps its default, and for Note, which
    // becomes empty; in any other column it makes the row unreadable.
    static constexpr auto Columns() {
      return Table(PrimaryKey("Id", &ClockRow::Id), Column("Start", &ClockRow::Start),
                   Column("Seconds", &ClockRow::Seconds), Column("Scale", &ClockRow::Scale),
                   Column("Running", &ClockRow::Running), ColumnDefaultOnNull("Count", &ClockRow::Count),
                   Column("State", &ClockRow::State), Column("Note", &ClockRow::Note));
    }
  };
};
}  // namespace nested

using ClockRow = nested::Holder::ClockRow;
using Mapper = TableMapper<ClockRow>;

static_assert(RowSchema<ClockRow>::kTableName == "ClockRow", "namespaces and enclosing classes are dropped");
// The lookup ignores case but returns the declared spelling.
static_assert(RowSchema<ClockRow>::FindColumn("running") == std::optional<std::string_view>("Running"));
// The whole text must match a column name, so SQL that merely starts with one finds nothing.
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
  // Stops the test here on a mismatch, so the loop cannot index past the end of info.
  ASSERT_EQ(info.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(info[i].name, expected[i].first);
    EXPECT_TRUE(detail::SameIdentifier(info[i].type, expected[i].second)) << info[i].type;
    EXPECT_EQ(info[i].key, i == 0) << info[i].name;
  }
  // Has to be declared: SQLite otherwise allows NULL in a primary key that is not an integer one.
  EXPECT_TRUE(info[0].notNull);

  // SQLite reports some type names in its own case; the stored definition keeps ours.
  auto schema = connection.Prepare("select sql from sqlite_master where name = 'ClockRow'");
  ASSERT_TRUE(schema.Step());
  // SQLite stores the statement with its opening normalized to upper-case CREATE TABLE and without
  // "if not exists"; the text from the table name on stays as CreateSql built it.
  EXPECT_EQ(schema.ColumnText(0),
            "CREATE TABLE \"ClockRow\"(\"Id\" varchar primary key not null, \"Start\" datetime, "
            "\"Seconds\" float, \"Scale\" float, \"Running\" integer, \"Count\" integer, "
            "\"State\" integer, \"Note\" varchar)");
}

TEST(TableMapper, EveryFieldTypeRoundTrips) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  ClockRow row;
  // Comes back unchanged only because Insert binds values; pasted into the SQL, the quote would
  // end the literal.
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
  // The stored text has no zone mark, as the raw query below shows, so reading has to restore the
  // kind.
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

std::string Lines(const engine::LogCapture& log) {
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";
  return text;
}

// A complete row, as the game writes it.
void InsertGood(SqliteConnection& connection, const std::string& id) {
  ClockRow row;
  row.Id = id;
  row.Start = engine::DateTime(2030, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
  Mapper::Insert(connection, {row});
}

TEST(TableMapper, MissingResultColumnsKeepDefaultsAndNullReadsAsItsColumnAllows) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  InsertGood(connection, "n");
  // Possible because CreateTable puts "not null" on the key column alone.
  connection.Execute("update ClockRow set Count = null, Note = null");

  // Only two columns selected, one of them named like no field: both leave the rest alone.
  auto partial = Mapper::Query(connection, "select Id, 5 as Unknown from ClockRow", {});
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].Id, "n");
  // Count is NULL in the table but was not selected, so this 7 is the untouched field default. In
  // the full read below, the NULL itself is met and skipped over.
  EXPECT_EQ(partial[0].Count, 7);
  EXPECT_EQ(partial[0].Scale, 1.0f);

  // Count declares its default safe for NULL; Note is optional.
  auto full = Mapper::SelectAll(connection);
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0].Count, 7);
  EXPECT_FALSE(full[0].Note.has_value());
}

TEST(TableMapper, ARowThatCannotBeReadWholeIsSkippedWithAnErrorNamingItsKey) {
  struct Case {
    const char* assignment;  // applied to the row "bad"
    const char* problem;
  };
  // SQLite accepts these updates because a column type is a preference, not a check, so the
  // trouble appears on reading. 'lots' and 'seven' cannot convert and stay text, 9e999 overflows
  // to infinity, 1e300 fits a double but not the float field, and 5000000000 is above the int
  // maximum of 2147483647.
  const Case cases[] = {
      {"Start = null", "Start is NULL"},
      {"Start = 'yesterday'",
       "Start: DateTime: \"yesterday\" is not a date-time of the form yyyy-MM-dd HH:mm:ss"},
      {"Start = 20300102", "Start: DateTime: \"20300102\" is not a date-time"},
      {"Seconds = null", "Seconds is NULL"},
      {"Running = null", "Running is NULL"},
      {"State = null", "State is NULL"},
      {"Seconds = 'lots'", "Seconds: holds text, not a number"},
      {"Seconds = 9e999", "Seconds: Infinity is not a finite number in range"},
      {"Scale = 1e300", "Scale: 1E+300 is not a finite number in range"},
      {"Count = 'seven'", "Count: holds text, not a whole number"},
      {"Count = 2.5", "Count: 2.5 is not a whole number in range"},
      {"Count = 5000000000", "Count: 5000000000 is out of range"},
      {"Count = x'00'", "Count: holds a blob, not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    SqliteConnection connection(":memory:");
    Mapper::CreateTable(connection);
    InsertGood(connection, "before");
    InsertGood(connection, "bad");
    InsertGood(connection, "after");
    connection.Execute(std::string("update ClockRow set ") + c.assignment + " where Id = 'bad'");

    engine::LogCapture log;
    // Sorted by Id, "bad" falls between "after" and "before", so the second good row proves that
    // reading goes on after a skip.
    const auto rows = Mapper::Query(connection, "select * from ClockRow order by Id", {});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, "after");
    EXPECT_EQ(rows[1].Id, "before");
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             std::string("Database: the ClockRow row \"bad\" cannot be read and was skipped: ") +
                                 c.problem))
        << Lines(log);
  }
}

TEST(TableMapper, ASkippedRowWithoutItsKeyInTheResultIsStillReported) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  InsertGood(connection, "a");
  connection.Execute("update ClockRow set Start = null");
  engine::LogCapture log;
  // Without Id in the result there is no key column to quote, so the message falls back to "a
  // ClockRow row".
  EXPECT_TRUE(Mapper::Query(connection, "select Start from ClockRow", {}).empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Database: a ClockRow row cannot be read and was skipped: Start is NULL"));
}

// Columns are matched to fields once per statement; every row must still land in the right fields
// and a bad row must still be named by its key wherever the key stands.
TEST(TableMapper, ResultColumnsMapByNameInAnyOrderAndCaseOnEveryRow) {
  SqliteConnection connection(":memory:");
  Mapper::CreateTable(connection);
  for (const char* id : {"a", "b", "c"}) InsertGood(connection, id);
  connection.Execute("update ClockRow set Seconds = 2.5, Count = 4, State = 3, Note = 'hi' where Id = 'b'");
  connection.Execute("update ClockRow set Count = 'many' where Id = 'c'");
  engine::LogCapture log;
  // Extra matches no field and is passed over. Row "c" fails at COUNT, the third column, before iD
  // has been read into the row, so its name in the log has to come from the statement's key cell
  // and not from the half-filled row.
  const auto rows = Mapper::Query(
      connection, "select note, 1 as Extra, COUNT, state, seconds, START, iD from ClockRow order by Id", {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Id, "a");
  EXPECT_EQ(rows[0].Seconds, 0);
  EXPECT_FALSE(rows[0].Note.has_value());
  EXPECT_EQ(rows[1].Id, "b");
  EXPECT_EQ(rows[1].Seconds, 2.5);
  EXPECT_EQ(rows[1].Count, 4);
  EXPECT_EQ(rows[1].State, Mood::Busy);
  EXPECT_EQ(rows[1].Note, std::optional<std::string>("hi"));
  EXPECT_EQ(rows[1].Start, engine::DateTime(2030, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc));
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "Database: the ClockRow row \"c\" cannot be read and was skipped: Count: holds text, not a whole number"));
}

TEST(TableMapper, AddsMissingColumnsToAnOlderTableAndKeepsItsOwn) {
  SqliteConnection connection(":memory:");
  connection.Execute("create table ClockRow(Id varchar primary key, Seconds float, Legacy integer)");
  connection.Execute("insert into ClockRow values ('old', 2.5, 9)");
  Mapper::CreateTable(connection);

  std::vector<std::string> names;
  for (const auto& column : TableInfo(connection, "ClockRow")) names.push_back(column.name);
  // Id and Seconds are found and left alone, Legacy stays although no field matches it, and the
  // missing columns are appended in declaration order.
  EXPECT_EQ(names, (std::vector<std::string>{"Id", "Seconds", "Legacy", "Start", "Scale", "Running", "Count",
                                             "State", "Note"}));
  // The added columns are NULL in the old row, and a NULL date-time has no safe default.
  engine::LogCapture log;
  EXPECT_TRUE(Mapper::SelectAll(connection).empty());
  // Scale, Running and State are NULL here too, but reading stops at the first problem, and Start
  // comes before them in the table.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Database: the ClockRow row \"old\" cannot be read and was skipped: Start is NULL"));
}

}  // namespace
}  // namespace KorvixGames::Database
