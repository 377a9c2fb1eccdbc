/*
 * Calls Shutdown on each registered database that is still alive, passing over expired entries.
 */
#include "storage/database_tools.h"

#include "storage/sql_database.h"

namespace KorvixGames::Database {

void DatabaseTools::ShutdownAll() {
  for (const auto& entry : INSTANCED_DATABASES)
    if (auto database = entry.lock()) database->Shutdown();
}

}  // namespace KorvixGames::Database
