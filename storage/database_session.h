#pragma once

#include <algorithm>
#include <typeindex>
#include <vector>

#include "storage/sqlite_connection.h"
#include "storage/table_mapper.h"

namespace KorvixGames::Database {

// What a request sees while the worker runs it: the connection, transactions, and the tables
// already ensured on this connection. A table made inside a transaction only counts as made once
// that transaction commits, so a rolled-back request makes it again next time.
class DatabaseSession {
 public:
  DatabaseSession(SqliteConnection& connection, std::vector<std::type_index>& createdTables)
      : connection_(connection), createdTables_(createdTables) {}

  SqliteConnection& Connection() { return connection_; }

  template <typename T>
  void EnsureTable() {
    const std::type_index type(typeid(T));
    if (Contains(createdTables_, type) || Contains(pendingTables_, type)) return;
    TableMapper<T>::CreateTable(connection_);
    (connection_.InTransaction() ? pendingTables_ : createdTables_).push_back(type);
  }

  void Begin() { connection_.Execute("begin transaction"); }
  void Commit();
  // Rolls back the open transaction, if any; never throws.
  void Rollback() noexcept;

 private:
  static bool Contains(const std::vector<std::type_index>& list, std::type_index type) {
    return std::find(list.begin(), list.end(), type) != list.end();
  }

  SqliteConnection& connection_;
  std::vector<std::type_index>& createdTables_;
  std::vector<std::type_index> pendingTables_;
};

}  // namespace KorvixGames::Database
