#pragma once

#include <memory>
#include <string>

#include "engine/task.h"
#include "storage/i_database.h"
#include "storage/row_schema.h"

namespace KorvixGames::VellumLocalization {

enum class DatabaseInstance { None = 0, Main = 1 };

// The player's language in the localization database: one row, `Main`.
struct LocalizationDao {
  // The type is qualified because the column is named like it.
  VellumLocalization::DatabaseInstance DatabaseInstance = VellumLocalization::DatabaseInstance::Main;
  std::string CurrentLanguage;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("DatabaseInstance", &LocalizationDao::DatabaseInstance),
                 Column("CurrentLanguage", &LocalizationDao::CurrentLanguage));
  }

  // The stored language: the process-wide cache when it is set, else the row `Main` as read from
  // `database` (`defaultLanguage` when there is none), which then becomes the cache. A write made
  // while the read was on its way is newer than what the read saw, so it wins. Fails when the
  // read fails.
  static engine::Task<std::string> GetCurrentLanguage(std::shared_ptr<Database::IDatabase> database,
                                                      std::string defaultLanguage);
  // Sets the cache and queues the row {Main, language} without waiting for it.
  static void SetCurrentLanguage(Database::IDatabase& database, const std::string& language);

  // What a new process starts with: no cached language.
  static void ClearCacheForTests();

 private:
  static std::string& Cache();
};

}  // namespace KorvixGames::VellumLocalization
