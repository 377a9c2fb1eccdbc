#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/task.h"
#include "storage/i_database.h"

namespace KorvixGames::Database {

// Owns one database file: records its versions (or migrates its data) when it opens, then hands
// out the file's one database.
class IDatabaseProvider {
 public:
  virtual ~IDatabaseProvider() = default;

  // Same as GetDatabase(isMigration); the list is not used.
  virtual std::shared_ptr<IDatabase> GetDatabase(const std::vector<std::type_index>& tablesSchema,
                                                 bool isMigration) = 0;
  // The file's database, opened on the first call. Throws DatabaseException "you must finish data
  // migration before requesting database access" unless `isMigration` or Initialized() has
  // completed, and a DatabaseException when the file cannot be created or opened.
  virtual std::shared_ptr<IDatabase> GetDatabase(bool isMigration) = 0;
  virtual const std::string& DatabasePath() const = 0;
  // Completes once the version step allows access to the database.
  virtual engine::Task<bool> Initialized() const = 0;
};

}  // namespace KorvixGames::Database
