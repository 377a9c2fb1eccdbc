/*
 * Opens and closes a database handle, runs SQL on it through SqliteStatement and copies the
 * database to another file. Statements borrow the handle, so they must not outlive the connection.
 * Failures reach the caller as SqliteError, except a busy or locked backup step, which returns
 * false.
 */
#include "storage/sqlite_connection.h"

#include <sqlite3.h>

#include "storage/sqlite_error.h"

namespace KorvixGames::Database {

SqliteConnection::SqliteConnection(const std::string& path, int busyTimeoutMs) {
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // SQLite can hand back a handle even when opening fails; it is closed here because the
    // destructor does not run after a throwing constructor.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(rc, message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::Execute(std::string_view sql) {
  SqliteStatement statement(db_, sql);
  // Rows are discarded, but stepping to the end makes the statement run fully.
  while (statement.Step()) {
  }
}

bool SqliteConnection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::vector<std::string> SqliteConnection::TableColumns(std::string_view table) {
  // PRAGMA takes no bound parameters; the table-valued form does.
  SqliteStatement statement(db_, "select name from pragma_table_info(?)");
  statement.Bind(1, SqlValue(std::string(table)));
  std::vector<std::string> names;
  while (statement.Step()) names.push_back(statement.ColumnText(0));
  return names;
}

bool SqliteConnection::BackupTo(const std::string& path) {
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    sqlite3_close_v2(target);
    throw SqliteError(rc, message);
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
  if (backup == nullptr) {
    const std::string message = sqlite3_errmsg(target);
    // rc is still SQLITE_OK from the open; sqlite3_backup_init returns only null and leaves its
    // reason on the target.
    rc = sqlite3_errcode(target);
    sqlite3_close_v2(target);
    throw SqliteError(rc, message);
  }
  // All pages in one step: the source is read under one lock, so the copy is one state.
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  // Copied before the close, which frees SQLite's own text.
  const std::string message = sqlite3_errmsg(target);
  sqlite3_close_v2(target);
  if (rc == SQLITE_DONE) return true;
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return false;
  throw SqliteError(rc, message);
}

}  // namespace KorvixGames::Database
