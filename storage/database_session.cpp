#include "storage/database_session.h"

namespace KorvixGames::Database {

void DatabaseSession::Commit() {
  connection_.Execute("commit");
  createdTables_.insert(createdTables_.end(), pendingTables_.begin(), pendingTables_.end());
  pendingTables_.clear();
}

void DatabaseSession::Rollback() noexcept {
  pendingTables_.clear();
  try {
    if (connection_.InTransaction()) connection_.Execute("rollback");
  } catch (...) {
    // SQLite may have rolled back on its own already; the connection stays usable either way.
  }
}

}  // namespace KorvixGames::Database
