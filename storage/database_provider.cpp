/*
 * Opens one database file on demand and refuses callers until its version step allows access.
 * Create starts the step, and completing initializationCompletionSource opens the gate that
 * GetDatabase checks. A caller that passes isMigration gets past the gate, and the connection
 * opened for it is cached and later given to everyone else.
 */
#include "storage/database_provider.h"

#include <exception>
#include <filesystem>

#include "engine/log.h"
#include "storage/crash_report_log.h"
#include "storage/data_migration.h"
#include "storage/database_exception.h"
#include "storage/sql_database.h"

namespace KorvixGames::Database {

std::shared_ptr<DatabaseProvider> DatabaseProvider::Create(std::string databaseName, std::string databasePath,
                                                           DataMigrationOptions options, bool debugMode,
                                                           std::shared_ptr<SaveHealth> saveHealth) {
  auto provider = std::make_shared<DatabaseProvider>(PassKey{}, std::move(databaseName), std::move(databasePath),
                                                     std::move(saveHealth));
  SQLDatabase::DebugMode.store(debugMode);
  switch (options) {
    case DataMigrationOptions::Ignore:
      provider->initializationCompletionSource.SetResult(true);
      break;
    case DataMigrationOptions::OnlyRegisterVersion: {
      // Nobody waits for the registration; its task runs on by itself.
      engine::Task<void> step = RunVersionStep(provider, options);
      // Set after the step has started, so the rows it queues before first suspending come ahead
      // of the caller's own requests.
      provider->initializationCompletionSource.SetResult(true);
      break;
    }
    case DataMigrationOptions::Update: {
      // The gate stays closed here; RunVersionStep opens it when the step ends.
      engine::Task<void> step = RunVersionStep(provider, options);
      break;
    }
  }
  return provider;
}

DatabaseProvider::DatabaseProvider(PassKey, std::string name, std::string path, std::shared_ptr<SaveHealth> health)
    : databaseName(std::move(name)), databasePath(std::move(path)), saveHealth(std::move(health)) {}

// `provider` is a value parameter so that the coroutine keeps it alive until the step ends, even
// if its creator drops it.
engine::Task<void> DatabaseProvider::RunVersionStep(std::shared_ptr<DatabaseProvider> provider,
                                                    DataMigrationOptions options) {
  std::exception_ptr failure;
  try {
    co_await DataMigration::Run(provider, options);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    engine::Log::Error("DatabaseProvider: the version step of " + provider->databaseName +
                       " failed: " + CrashReportLog::Describe(failure));
  }
  // Reached after success and failure alike, else callers awaiting Initialized would wait forever.
  // For OnlyRegisterVersion Create has set the result itself.
  if (options == DataMigrationOptions::Update) provider->initializationCompletionSource.SetResult(true);
}

bool DatabaseProvider::IsInitialized() const { return initialized.IsCompleted(); }

// The table list is not used; both overloads return the same cached database.
std::shared_ptr<IDatabase> DatabaseProvider::GetDatabase(const std::vector<std::type_index>&, bool isMigration) {
  return GetDatabase(isMigration);
}

std::shared_ptr<IDatabase> DatabaseProvider::GetDatabase(bool isMigration) {
  if (!isMigration && !IsInitialized()) throw DatabaseException(kMigrationNotFinished);
  if (!databaseConnectionCache) {
    // SQLite takes an empty file for a new database; say so, since it may have held a game.
    std::error_code ignored;
    // The error_code overloads do not throw. If the size cannot be read, file_size returns the
    // largest value and not 0, so no warning is logged and Open reports the real problem.
    if (std::filesystem::is_regular_file(databasePath, ignored) && std::filesystem::file_size(databasePath, ignored) == 0)
      engine::Log::Warning("DatabaseProvider: the database " + databaseName + " at " + databasePath +
                           " is an empty file (0 bytes); it starts with no saved data");
    try {
      // The cache is filled only when Open succeeds, so a later call tries again after a failure.
      databaseConnectionCache = SQLDatabase::Open(databaseName, databasePath, saveHealth);
    } catch (const std::exception&) {
      std::throw_with_nested(DatabaseException(
          "The database " + databaseName + " could not be created or loaded at " + databasePath +
          ". Check the file access permissions of the persistent-data folder."));
    }
  }
  return databaseConnectionCache;
}

}  // namespace KorvixGames::Database
