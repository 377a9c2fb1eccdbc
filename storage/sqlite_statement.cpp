/*
 * Compiles one SQL statement, binds values to it, steps through its rows and reads their columns.
 * The order is Bind, Step until false, then Reset before binding again; column values need a Step
 * that returned true. The constructor, Bind and Step report failures through Fail, which throws
 * with the connection's current message.
 */
#include "storage/sqlite_statement.h"

#include <sqlite3.h>

#include "storage/sqlite_error.h"

namespace KorvixGames::Database {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  // Only the first statement in sql is compiled. On failure stmt_ is null, so nothing is left to
  // finalise.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Fail(int code) const { throw SqliteError(code, sqlite3_errmsg(db_)); }

void SqliteStatement::Bind(int position, const SqlValue& value) {
  int rc = SQLITE_OK;
  const auto& v = value.Value();
  if (std::holds_alternative<std::monostate>(v)) {
    rc = sqlite3_bind_null(stmt_, position);
  } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
    rc = sqlite3_bind_int64(stmt_, position, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    rc = sqlite3_bind_double(stmt_, position, *d);
  } else {
    const auto& s = std::get<std::string>(v);
    // SQLITE_TRANSIENT makes SQLite copy the text, so value may be destroyed before Step.
    rc = sqlite3_bind_text64(stmt_, position, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (rc != SQLITE_OK) Fail(rc);
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // sqlite3_step's own code can be generic; the connection holds the precise one.
  Fail(sqlite3_extended_errcode(db_) != SQLITE_OK ? sqlite3_extended_errcode(db_) : rc);
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // Bindings survive sqlite3_reset; without this, a position not bound again would keep its old
  // value instead of NULL.
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

std::string_view SqliteStatement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? std::string_view(name) : std::string_view();
}

bool SqliteStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// Ask before ColumnText: reading integer 42 as text may convert the cell, after which SQLite
// leaves its type undefined.
StoredType SqliteStatement::ColumnType(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return StoredType::Integer;
    case SQLITE_FLOAT:
      return StoredType::Real;
    case SQLITE_TEXT:
      return StoredType::Text;
    case SQLITE_BLOB:
      return StoredType::Blob;
    default:
      return StoredType::Null;
  }
}

// NULL reads as 0, so ColumnIsNull is needed to tell them apart.
std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

SqliteCell SqliteStatement::Cell(int column) const { return SqliteCell(sqlite3_column_value(stmt_, column)); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // Follows the text call so that the length is that of the UTF-8 form.
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace KorvixGames::Database
