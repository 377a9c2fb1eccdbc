#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/task.h"
#include "storage/i_database.h"
#include "storage/i_database_provider.h"
#include "storage/i_persistent_data.h"
#include "storage/row_schema.h"

namespace KorvixGames {

// The key-value store over the table PersistentDataDAO of the game database: the whole table is
// read once by Create, reads are served from memory, and every write goes to the cache at once
// and is queued to the database without waiting (last writer wins). Rows are never deleted.
//
// A value whose latest write failed stays unsaved: it goes along with the next write of any
// value, and SaveUnsaved() (the checkpoint's part) writes all of them again.
class PersistentData final : public IPersistentData, public std::enable_shared_from_this<PersistentData> {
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

  // Writes every unsaved value again, in one request; nothing when all are saved.
  void SaveUnsaved();
  // Whether the latest write of some value failed.
  bool HasUnsavedValues() const { return !unsaved.empty(); }

 private:
  PersistentData(std::shared_ptr<Database::IDatabase> database, std::unordered_map<std::string, std::string> cache);

  // Queues `key` (if any) with every unsaved value as one write.
  void Write(const std::string* key);
  static engine::Task<void> Watch(std::weak_ptr<PersistentData> weak, std::vector<std::string> keys,
                                  std::uint64_t generation, engine::Task<void> write);

  std::shared_ptr<Database::IDatabase> database;
  std::unordered_map<std::string, std::string> databaseCache;
  // The latest write queued for each key, by number, so an older write's outcome is ignored.
  std::unordered_map<std::string, std::uint64_t> latestWrite;
  std::set<std::string> unsaved;
  std::uint64_t nextGeneration = 1;
};

}  // namespace KorvixGames
