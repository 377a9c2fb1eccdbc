#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/task.h"
#include "storage/i_database.h"
#include "storage/i_database_provider.h"
#include "storage/i_persistent_data.h"
#include "storage/row_schema.h"

namespace KorvixGames {

// The key-value store over the table PersistentDataDAO of the game database: the whole table is
// read once by Create, reads are served from memory, and every write goes to the cache at once
// and is queued to the database without waiting (last writer wins). Rows are never deleted.
class PersistentData final : public IPersistentData {
 public:
  struct PersistentDataDAO {
    std::string Id;
    std::string Serialization;

    static constexpr auto Columns() {
      using namespace KorvixGames::Database;
      return Table(PrimaryKey("Id", &PersistentDataDAO::Id), Column("Serialization", &PersistentDataDAO::Serialization));
    }
  };

  // Takes the provider's database (throws as GetDatabase does while the version step is
  // unfinished) and loads every row; a failed read fails the task.
  static engine::Task<std::shared_ptr<PersistentData>> Create(std::shared_ptr<Database::IDatabaseProvider> provider);

  bool HasValue(const std::string& valueKey) const override;
  std::optional<std::string> GetSerialization(const std::string& valueKey) const override;
  void SetSerialization(const std::string& valueKey, std::string serialization) override;

 private:
  PersistentData(std::shared_ptr<Database::IDatabase> database, std::unordered_map<std::string, std::string> cache);

  std::shared_ptr<Database::IDatabase> database;
  std::unordered_map<std::string, std::string> databaseCache;
};

}  // namespace KorvixGames
