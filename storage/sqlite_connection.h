#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/sqlite_statement.h"

struct sqlite3;

namespace KorvixGames::Database {

// An open SQLite connection: read-write, the file created when missing, and a lock held by
// another connection waited for up to the busy time-out (0: not at all) before SQLite reports
// "busy".
class SqliteConnection {
 public:
  static constexpr int kBusyTimeoutMs = 100;

  // Throws SqliteError when the file cannot be opened or created. A file the process may not
  // write is opened for reading only; writes then fail with SQLITE_READONLY.
  explicit SqliteConnection(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

  // True between BEGIN and COMMIT/ROLLBACK.
  bool InTransaction() const;
  // The names of the table's columns, empty when the table does not exist.
  std::vector<std::string> TableColumns(std::string_view table);
  // Copies the whole database, as one consistent state, into a new file at `path` (SQLite's
  // online backup). False when another connection holds a lock and the copy is to be tried again;
  // throws SqliteError for anything else.
  bool BackupTo(const std::string& path);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace KorvixGames::Database
