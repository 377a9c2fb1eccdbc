#pragma once

#include <memory>
#include <string>

#include "engine/completion_source.h"
#include "storage/data_migration_options.h"
#include "storage/i_database_provider.h"
#include "storage/save_health.h"

namespace KorvixGames::Database {

class SQLDatabase;

// The provider of one database file. Main thread only.
class DatabaseProvider final : public IDatabaseProvider, public std::enable_shared_from_this<DatabaseProvider> {
  struct PassKey {};

 public:
  static constexpr const char* kMigrationNotFinished =
      "you must finish data migration before requesting database access";

  // Sets the shared SQLDatabase::DebugMode and starts the version step by `options`: Ignore
  // allows access at once; OnlyRegisterVersion starts the registration without waiting for it
  // and allows access at once; Update allows access when the migration has ended, successfully
  // or not. A failed version step is logged as an error. The provider is shared because the
  // running step holds it. The database reports the outcome of its writes to `saveHealth`, if
  // given.
  static std::shared_ptr<DatabaseProvider> Create(std::string databaseName, std::string databasePath,
                                                  DataMigrationOptions options, bool debugMode,
                                                  std::shared_ptr<SaveHealth> saveHealth = nullptr);

  DatabaseProvider(PassKey, std::string databaseName, std::string databasePath, std::shared_ptr<SaveHealth> saveHealth);

  std::shared_ptr<IDatabase> GetDatabase(const std::vector<std::type_index>& tablesSchema, bool isMigration) override;
  std::shared_ptr<IDatabase> GetDatabase(bool isMigration) override;
  const std::string& DatabasePath() const override { return databasePath; }
  engine::Task<bool> Initialized() const override { return initializationCompletionSource.Task(); }

  const std::string& DatabaseName() const { return databaseName; }
  bool IsInitialized() const;

 private:
  static engine::Task<void> RunVersionStep(std::shared_ptr<DatabaseProvider> provider, DataMigrationOptions options);

  const std::string databaseName;
  const std::string databasePath;
  const std::shared_ptr<SaveHealth> saveHealth;
  engine::CompletionSource<bool> initializationCompletionSource;
  engine::Task<bool> initialized = initializationCompletionSource.Task();
  std::shared_ptr<SQLDatabase> databaseConnectionCache;
};

}  // namespace KorvixGames::Database
