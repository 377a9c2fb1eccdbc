/*
 * Checks when a provider lets callers reach its database and what it reports when something goes
 * wrong. The tests create it on a file in a folder of their own, with the application version
 * fixed at 2.0.0, and step the frames themselves through Await and RunFramesUntil. A waiting
 * migration therefore moves on only while a test steps frames.
 */
#include "storage/database_provider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "storage/data_migration.h"
#include "storage/data_migration_dao.h"
#include "storage/data_migration_methods.h"
#include "storage/package_version_access.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/sqlite_error.h"
#include "storage/storage_test_world.h"
#include "storage/table_mapper.h"
#include "storage/test_environment.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;

// A named coroutine and not a lambda one: its parameter is moved or copied into the frame, so the
// wait does not depend on a closure staying alive.
engine::Task<void> WaitForRelease(engine::Task<void> release) { co_await release; }

class DatabaseProviderTest : public ::testing::Test {
 protected:
  // Newer than the 1.0.0 that is seeded below, so the step has an update to carry out.
  DatabaseProviderTest() { DataMigration::SetApplicationVersion("2.0.0"); }
  ~DatabaseProviderTest() override { DataMigration::SetApplicationVersion(std::nullopt); }

  void Seed(const std::string& version) {
    SqliteConnection connection(path);
    TableMapper<DataMigrationDao>::CreateTable(connection);
    TableMapper<DataMigrationDao>::Insert(connection, {{"Application", version}});
  }

  plumtest::TestEnvironment env;
  std::string path = env.File("GameDatabase.db");
};

TEST_F(DatabaseProviderTest, AccessWaitsForTheMigrationUnlessAskedForByIt) {
  Seed("1.0.0");
  engine::CompletionSource<void> release;
  // com.test.fixes has no saved row and counts as 0.0.0, so this 1.5.0 fix runs and holds the
  // migration open. The captured copy shares its state with `release`, so setting the result below
  // reaches it.
  const auto fix = DataMigrationMethods::Register(
      {"com.test.fixes", "1.5.0"}, [release] { return WaitForRelease(release.Task()); });

  auto provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::Update, false);
  // The condition never holds, so this steps exactly 20 frames, which takes the migration into the
  // waiting fix and shows that time alone does not open access.
  plumtest::RunFramesUntil([] { return false; }, 20);
  EXPECT_FALSE(provider->IsInitialized());
  try {
    static_cast<void>(provider->GetDatabase(false));
    ADD_FAILURE() << "access before the migration";
  } catch (const DatabaseException& e) {
    EXPECT_STREQ(e.what(), "you must finish data migration before requesting database access");
  }
  // The same request with isMigration set succeeds while the fix is still waiting, as a fix needs
  // the database to do its work.
  auto forMigration = provider->GetDatabase(true);
  ASSERT_NE(forMigration, nullptr);

  release.SetResult();
  EXPECT_TRUE(Await(provider->Initialized()));
  EXPECT_EQ(provider->GetDatabase(false), forMigration) << "one database per file";
  EXPECT_EQ(provider->GetDatabase({}, false), forMigration);
  auto rows = Await(forMigration->GetObjectOrDefault<DataMigrationDao>("Package", "Application"));
  EXPECT_EQ(rows.value().Version, "2.0.0");
  DataMigrationMethods::Unregister(fix);
}

TEST_F(DatabaseProviderTest, RegistrationAllowsAccessAtOnceAndQueuesAheadOfTheGame) {
  auto provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::OnlyRegisterVersion, true);
  EXPECT_TRUE(provider->IsInitialized());
  EXPECT_TRUE(SQLDatabase::DebugMode.load()) << "the provider sets the shared debug mode";
  // The flag is shared by the process, so it is set back for the tests that follow.
  SQLDatabase::DebugMode.store(false);
  // First start: the rows were queued before Create returned, so the game's first read sees them.
  const auto rows = Await(provider->GetDatabase(false)->GetTable<DataMigrationDao>());
  ASSERT_FALSE(rows.empty());
  // One row for the application and one for each entry of the package asset.
  EXPECT_EQ(rows.size(), 1 + PackageVersionAccess::Load().value().infos.size());
}

TEST_F(DatabaseProviderTest, AFailedVersionStepIsLoggedAndAccessIsStillAllowed) {
  for (const auto options : {DataMigrationOptions::OnlyRegisterVersion, DataMigrationOptions::Update}) {
    std::filesystem::remove(path);
    // This text does not parse as a version, so the step fails under both options.
    Seed("not a version");
    engine::LogCapture log;
    auto provider = DatabaseProvider::Create("GameDatabase", path, options, false);
    EXPECT_TRUE(Await(provider->Initialized()));
    // Under OnlyRegisterVersion access opens without waiting for the step, so the error may be
    // logged later; frames are stepped until it appears.
    ASSERT_TRUE(plumtest::RunFramesUntil([&] {
      return log.Contains(engine::LogType::Error, "DatabaseProvider: the version step of GameDatabase failed");
    }));
    // The next round removes the file, so this round's database is disposed of first.
    provider->GetDatabase(false)->Dispose();
  }
}

TEST_F(DatabaseProviderTest, AFileThatCannotBeCreatedFailsWithAHint) {
  // SQLite creates a missing file but not missing folders. Creating the provider still succeeds,
  // because Ignore opens nothing, and the error comes from GetDatabase.
  auto provider =
      DatabaseProvider::Create("GameDatabase", env.File("missing/folder/GameDatabase.db"), DataMigrationOptions::Ignore, false);
  try {
    static_cast<void>(provider->GetDatabase(false));
    ADD_FAILURE() << "no file can be made there";
  } catch (const DatabaseException& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("could not be created or loaded"), std::string::npos) << message;
    EXPECT_NE(message.find("Check the file access permissions of the persistent-data folder"), std::string::npos);
    // The SQLite error stays attached as the nested exception, so the cause is not lost behind the
    // hint.
    EXPECT_THROW(std::rethrow_if_nested(e), SqliteError);
  }
}

TEST_F(DatabaseProviderTest, AnEmptyFileStartsWithNoSavedDataAndSaysSo) {
  const std::string warning = "DatabaseProvider: the database GameDatabase at " + path +
                              " is an empty file (0 bytes); it starts with no saved data";
  std::ofstream(path).close();
  // The order matters: the first round finds zero bytes and inserts a row, and the second opens
  // that same file, now with data, and must not warn.
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "zero bytes" : "a saved game");
    // A new capture for each round, so the first warning is not counted in the second.
    engine::LogCapture log;
    auto provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::Ignore, false);
    auto database = provider->GetDatabase(false);
    EXPECT_EQ(log.Contains(engine::LogType::Warning, warning), empty);
    Await(database->InsertData(DataMigrationDao{"Application", "2.0.0"}));
    // Ends this round's database before the next provider opens the file.
    std::dynamic_pointer_cast<SQLDatabase>(database)->Shutdown();
  }
}

}  // namespace
}  // namespace KorvixGames::Database
