#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "storage/row_schema.h"
#include "storage/sql_value.h"
#include "storage/sqlite_connection.h"

namespace KorvixGames::Database {

// Maps the row type T to its table. Every table and column name in the SQL built here comes from
// T's schema; values are always bound. Errors throw SqliteError.
template <typename T>
class TableMapper {
 public:
  using Schema = RowSchema<T>;

  // Creates the table when it is missing and adds the columns it lacks; never drops anything.
  static void CreateTable(SqliteConnection& connection) {
    const std::vector<std::string> existing = connection.TableColumns(Schema::kTableName);
    if (existing.empty()) {
      connection.Execute(CreateSql());
      return;
    }
    Schema::ForEachColumn([&](const auto& def) {
      for (const auto& name : existing)
        if (detail::SameIdentifier(name, def.name)) return;
      // A column added later cannot be the key; it gets its type only.
      connection.Execute("alter table " + Quote(Schema::kTableName) + " add column " +
                         ColumnSql(def, false));
    });
  }

  // Insert or replace, by primary key; one statement for the whole list.
  static void Insert(SqliteConnection& connection, const std::vector<T>& rows) {
    if (rows.empty()) return;
    static const std::string sql = InsertSql();
    SqliteStatement statement = connection.Prepare(sql);
    for (const T& row : rows) {
      int position = 1;
      Schema::ForEachColumn([&](const auto& def) { statement.Bind(position++, ToSql(row, def)); });
      statement.Step();
      statement.Reset();
    }
  }

  static void Delete(SqliteConnection& connection, const std::vector<T>& rows) {
    if (rows.empty()) return;
    static const std::string sql = DeleteSql();
    SqliteStatement statement = connection.Prepare(sql);
    for (const T& row : rows) {
      Schema::WithKey([&](const auto& def) { statement.Bind(1, ToSql(row, def)); });
      statement.Step();
      statement.Reset();
    }
  }

  static std::vector<T> SelectAll(SqliteConnection& connection) {
    static const std::string sql = "select * from " + Quote(Schema::kTableName);
    return Query(connection, sql, {});
  }

  // Runs `sql` with the positional arguments and maps each result row to T by column name: a
  // result column T lacks is ignored, a field without a result column keeps its default. A row
  // that cannot be read whole (a NULL where its column allows none, a value its field cannot
  // hold; see row_schema.h) is left out with an error line naming its key, so one bad row never
  // costs the others.
  static std::vector<T> Query(SqliteConnection& connection, std::string_view sql,
                              const std::vector<SqlValue>& args) {
    SqliteStatement statement = connection.Prepare(sql);
    for (std::size_t i = 0; i < args.size(); ++i) statement.Bind(static_cast<int>(i) + 1, args[i]);
    const int count = statement.ColumnCount();
    int keyColumn = -1;
    // Matched once per statement: the reader of each result column's field, null for a column T
    // lacks.
    static constexpr std::array<CellReader, Schema::kColumnCount> kReaders =
        MakeReaders(std::make_index_sequence<Schema::kColumnCount>{});
    std::vector<CellReader> readers(static_cast<std::size_t>(count), nullptr);
    for (int column = 0; column < count; ++column) {
      const std::optional<std::size_t> field = FieldIndex(statement.ColumnName(column));
      if (!field) continue;
      readers[static_cast<std::size_t>(column)] = kReaders[*field];
      if (*field == KeyIndex() && keyColumn < 0) keyColumn = column;
    }
    std::vector<T> rows;
    while (statement.Step()) {
      T row;
      if (const std::optional<std::string> problem = ReadRow(statement, readers, row)) {
        engine::Log::Error("Database: " + DescribeRow(statement, keyColumn) + " cannot be read and was skipped: " +
                           *problem);
        continue;
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  static std::string Quote(std::string_view identifier) { return "\"" + std::string(identifier) + "\""; }

 private:
  // Reads one cell into the field it was matched to; what makes the row unreadable, if anything.
  using CellReader = std::optional<std::string> (*)(const SqliteCell& cell, T& row);

  template <std::size_t I>
  static std::optional<std::string> ReadCell(const SqliteCell& cell, T& row) {
    const auto& def = std::get<I>(Schema::kColumns.columns);
    using Def = std::decay_t<decltype(def)>;
    if (cell.IsNull()) {
      if constexpr (Def::kNullable) {
        (row.*def.member).reset();
      } else if constexpr (!Def::kNullReadsDefault) {
        return std::string(def.name) + " is NULL";
      }
      return std::nullopt;
    }
    try {
      ColumnTraits<typename Def::FieldType>::Read(cell, row.*def.member);
    } catch (const std::invalid_argument& error) {
      return std::string(def.name) + ": " + error.what();
    }
    return std::nullopt;
  }

  template <std::size_t... I>
  static constexpr std::array<CellReader, sizeof...(I)> MakeReaders(std::index_sequence<I...>) {
    return {&ReadCell<I>...};
  }

  // The position in T's columns of the column `name` (compared regardless of case), if T has it.
  static std::optional<std::size_t> FieldIndex(std::string_view name) {
    std::optional<std::size_t> found;
    std::size_t index = 0;
    Schema::ForEachColumn([&](const auto& def) {
      if (!found && detail::SameIdentifier(def.name, name)) found = index;
      ++index;
    });
    return found;
  }

  static constexpr std::size_t KeyIndex() {
    std::size_t key = 0;
    std::size_t index = 0;
    Schema::ForEachColumn([&](const auto& def) {
      if (std::decay_t<decltype(def)>::kPrimaryKey) key = index;
      ++index;
    });
    return key;
  }

  // Fills `row` from the current result row; what makes it unreadable, if anything.
  static std::optional<std::string> ReadRow(const SqliteStatement& statement, const std::vector<CellReader>& readers,
                                            T& row) {
    for (std::size_t column = 0; column < readers.size(); ++column) {
      if (!readers[column]) continue;
      if (std::optional<std::string> problem = readers[column](statement.Cell(static_cast<int>(column)), row))
        return problem;
    }
    return std::nullopt;
  }

  static std::string DescribeRow(const SqliteStatement& statement, int keyColumn) {
    const std::string table(Schema::kTableName);
    if (keyColumn < 0) return "a " + table + " row";
    if (statement.ColumnIsNull(keyColumn)) return "the " + table + " row with a NULL key";
    return "the " + table + " row \"" + statement.ColumnText(keyColumn) + "\"";
  }

  template <typename Def>
  static SqlValue ToSql(const T& row, const Def& def) {
    return ColumnTraits<typename Def::FieldType>::ToSql(row.*def.member);
  }

  template <typename Def>
  static std::string ColumnSql(const Def& def, bool withKey) {
    std::string sql = Quote(def.name) + " " + std::string(ColumnTraits<typename Def::FieldType>::kDeclaredType);
    if (withKey && Def::kPrimaryKey) sql += " primary key not null";
    return sql;
  }

  static std::string CreateSql() {
    std::string sql = "create table if not exists " + Quote(Schema::kTableName) + "(";
    bool first = true;
    Schema::ForEachColumn([&](const auto& def) {
      if (!first) sql += ", ";
      first = false;
      sql += ColumnSql(def, true);
    });
    return sql + ")";
  }

  static std::string InsertSql() {
    std::string names;
    std::string marks;
    Schema::ForEachColumn([&](const auto& def) {
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
      }
      names += Quote(def.name);
      marks += "?";
    });
    return "insert or replace into " + Quote(Schema::kTableName) + "(" + names + ") values (" + marks + ")";
  }

  static std::string DeleteSql() {
    std::string sql;
    Schema::WithKey([&](const auto& def) {
      sql = "delete from " + Quote(Schema::kTableName) + " where " + Quote(def.name) + " = ?";
    });
    return sql;
  }
};

}  // namespace KorvixGames::Database
