#pragma once

#include <memory>
#include <vector>

namespace KorvixGames::Database {

class SQLDatabase;

class DatabaseTools {
 public:
  // Every database opened in this process, in opening order; entries are never removed (an
  // expired entry is a database that no longer exists). Main thread only.
  static inline std::vector<std::weak_ptr<SQLDatabase>> INSTANCED_DATABASES;

  // The quit path: serve every queued request of every open database, close the files and join
  // the workers.
  static void ShutdownAll();
};

}  // namespace KorvixGames::Database
