#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/sql_value.h"
#include "storage/sqlite_cell.h"

struct sqlite3;
struct sqlite3_stmt;

namespace KorvixGames::Database {

// One prepared statement; finalised when destroyed. Errors throw SqliteError.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Positions start at 1, as in SQL.
  void Bind(int position, const SqlValue& value);
  // True while a result row is available; false when the statement has finished.
  bool Step();
  void Reset();

  int ColumnCount() const;
  std::string_view ColumnName(int column) const;
  bool ColumnIsNull(int column) const;
  StoredType ColumnType(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;
  // The cell, for reading its type and value with one call on the statement.
  SqliteCell Cell(int column) const;

 private:
  [[noreturn]] void Fail(int code) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace KorvixGames::Database
