#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
    Schema::WithKey([&](const auto& def) {
      for (int column = 0; column < count && keyColumn < 0; ++column)
        if (detail::SameIdentifier(def.name, statement.ColumnName(column))) keyColumn = column;
    });
    std::vector<T> rows;
    while (statement.Step()) {
      T row;
      if (const std::optional<std::string> problem = ReadRow(statement, count, row)) {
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
  // Fills `row` from the current result row; what makes it unreadable, if anything.
  static std::optional<std::string> ReadRow(const SqliteStatement& statement, int count, T& row) {
    std::optional<std::string> problem;
    for (int column = 0; column < count && !problem; ++column) {
      const std::string_view name = statement.ColumnName(column);
      Schema::ForEachColumn([&](const auto& def) {
        using Def = std::decay_t<decltype(def)>;
        if (problem || !detail::SameIdentifier(def.name, name)) return;
        if (statement.ColumnIsNull(column)) {
          if constexpr (Def::kNullable) {
            (row.*def.member).reset();
          } else if constexpr (!Def::kNullReadsDefault) {
            problem = std::string(def.name) + " is NULL";
          }
          return;
        }
        try {
          ColumnTraits<typename Def::FieldType>::Read(statement, column, row.*def.member);
        } catch (const std::invalid_argument& error) {
          problem = std::string(def.name) + ": " + error.what();
        }
      });
    }
    return problem;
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
