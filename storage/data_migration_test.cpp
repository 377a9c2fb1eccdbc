/*
 * Runs the version step against SQLite files on disk and compares the DataMigrationDao rows before
 * and after it. A case seeds a file through a connection of its own, sets the application version,
 * registers fixes that write to a journal, awaits the step, shuts the database down and reads the
 * file again. The replaced application version and the registered fixes are shared by the process,
 * so they are undone when a case or test ends. The last test checks version comparison alone,
 * without a file.
 */
#include "storage/data_migration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/log_capture.h"
#include "storage/data_migration_dao.h"
#include "storage/data_migration_methods.h"
#include "storage/database_provider.h"
#include "storage/database_tools.h"
#include "storage/package_version_access.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/storage_test_world.h"
#include "storage/table_mapper.h"
#include "storage/test_environment.h"

namespace KorvixGames::Database {
namespace {

using plumtest::Await;
using plumtest::ErrorOf;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Rows in the order they were written (rowid; a replaced row gets a new one), with their rowids.
std::vector<std::pair<std::int64_t, std::pair<std::string, std::string>>> StoredRows(const std::string& path) {
  std::vector<std::pair<std::int64_t, std::pair<std::string, std::string>>> rows;
  if (!std::filesystem::exists(path)) return rows;  // opening would create it
  SqliteConnection connection(path);
  // No columns means the table is missing, and the select below would fail on it.
  if (connection.TableColumns("DataMigrationDao").empty()) return rows;
  auto statement = connection.Prepare("select rowid, Package, Version from DataMigrationDao order by rowid");
  while (statement.Step()) rows.push_back({statement.ColumnInt64(0), {statement.ColumnText(1), statement.ColumnText(2)}});
  return rows;
}

// Drops the rowids where only content and write order matter. The parameter type is taken from
// StoredRows by decltype, which does not call it.
Rows Packages(const decltype(StoredRows(""))& stored) {
  Rows rows;
  for (const auto& [rowid, row] : stored) rows.push_back(row);
  return rows;
}

// Writes through a plain connection and no provider, so no version step runs while seeding.
void Seed(const std::string& path, const Rows& rows) {
  SqliteConnection connection(path);
  TableMapper<DataMigrationDao>::CreateTable(connection);
  std::vector<DataMigrationDao> daos;
  for (const auto& [package, version] : rows) daos.push_back({package, version});
  TableMapper<DataMigrationDao>::Insert(connection, daos);
}

// What registration writes for `application`: its row, then the asset's entries in order.
Rows Registered(const std::string& application) {
  Rows rows = {{"Application", application}};
  const auto access = PackageVersionAccess::Load();
  for (const auto& info : access.value()) rows.emplace_back(info.PackageName, info.PackageVersion);
  return rows;
}

// A data fix that takes a frame, so running the next one early would show in the journal.
engine::Task<void> JournalFix(std::string name, std::vector<std::string>* journal) {
  // `name` is a value parameter because the coroutine frame must own it across the wait below.
  // `journal` is only pointed to and has to outlive the task.
  journal->push_back("start " + name);
  co_await engine::NextFrame();
  journal->push_back("end " + name);
}

// Keeps one journaling fix registered for as long as the object lives. It cannot be copied, since
// two objects with one id would both unregister it, the first of them too early.
class FixRegistration {
 public:
  FixRegistration(std::string package, std::string version, std::vector<std::string>* journal) {
    const std::string name = package + " " + version;
    // The lambda takes no argument, so Register wraps it in a function that leaves the provider
    // unused.
    id_ = DataMigrationMethods::Register({package, version}, [name, journal] { return JournalFix(name, journal); });
  }
  ~FixRegistration() { DataMigrationMethods::Unregister(id_); }
  FixRegistration(const FixRegistration&) = delete;
  FixRegistration& operator=(const FixRegistration&) = delete;

 private:
  DataMigrationMethods::Id id_;
};

class DataMigrationTest : public ::testing::Test {
 protected:
  // The replaced version is static and would otherwise carry over into later tests.
  ~DataMigrationTest() override { DataMigration::SetApplicationVersion(std::nullopt); }

  // Runs the version step on its own, on a provider that did not run one.
  engine::Task<void> RunStep(DataMigrationOptions options) {
    provider = DatabaseProvider::Create("GameDatabase", path, DataMigrationOptions::Ignore, false);
    return DataMigration::Run(provider, options);
  }
  // Shuts down the live databases on this path; the list holds weak references, so expired entries
  // are skipped. Run returns without waiting for the version rows it queued, so the tests rely on
  // this call to get them into the file before they read it.
  void CloseFile() {
    for (const auto& entry : DatabaseTools::INSTANCED_DATABASES)
      if (auto db = entry.lock(); db && db->DatabasePath() == path) db->Shutdown();
  }

  // `env` has to be declared before `path`, whose initialiser calls it. Members are destroyed in
  // reverse order, so `provider` lets go of its database before `env` ends.
  plumtest::TestEnvironment env;
  std::string path = env.File("GameDatabase.db");
  std::shared_ptr<DatabaseProvider> provider;
};

TEST_F(DataMigrationTest, DecisionTable) {
  const std::string kFixes = "com.test.fixes";
  struct Fix {
    std::string package;
    std::string version;
  };
  struct Case {
    std::string name;
    DataMigrationOptions options;
    std::optional<Rows> seeded;  // nullopt: no file
    std::string application;
    std::vector<Fix> fixes;
    std::optional<Rows> expected;  // nullopt: the file is left exactly as seeded
    // The lines the fixes must write, in order; empty when no fix may run.
    std::vector<std::string> journal;
  };
  // The registration order differs from the version order, so running the fixes as registered
  // would give a wrong journal. Compared as text, 1.10.0 would come before 1.2.0 and not count as
  // newer.
  const std::vector<Fix> someFixes = {{kFixes, "1.0.0"}, {kFixes, "1.10.0"}, {kFixes, "1.9.0"}, {kFixes, "1.2.0"},
                                      {"com.test.other", "0.1.0"}};
  // Puts a row that stays untouched ahead of the registered ones. In the Update case the seeded
  // Application row is replaced and moves behind the com.test.fixes row, so that row comes first
  // in the expectation although it was seeded second.
  auto plus = [](Rows head, const Rows& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // In the last case com.test.fixes is saved at 1.2.0, so its 1.0.0 and 1.2.0 are skipped and
  // 1.9.0 runs before 1.10.0. com.test.other has no row and counts as 0.0.0, so its 0.1.0 runs
  // too. Fixes are measured against the saved package version and not the application's 1.1.0. The
  // application version still decides whether anything happens: after a downgrade, newer fixes
  // stay unrun and no row changes.
  const std::vector<Case> cases = {
      {"first start", DataMigrationOptions::OnlyRegisterVersion, std::nullopt, "1.4.2", {}, Registered("1.4.2"), {}},
      {"first start, Update: nothing to fix", DataMigrationOptions::Update, std::nullopt, "1.4.2", someFixes,
       Registered("1.4.2"), {}},
      {"same version", DataMigrationOptions::OnlyRegisterVersion,
       Rows{{"Application", "1.4.2"}, {"com.korvixgames.clock", "0.9.0"}}, "1.4.2", {}, std::nullopt, {}},
      {"1.9.0 to 1.10.0", DataMigrationOptions::OnlyRegisterVersion, Rows{{"Application", "1.9.0"}}, "1.10.0",
       someFixes, Registered("1.10.0"), {}},
      {"downgrade", DataMigrationOptions::Update, Rows{{"Application", "2.0.0"}, {kFixes, "0.0.1"}}, "1.5.0",
       someFixes, std::nullopt, {}},
      {"no Application row counts as 0.0.0", DataMigrationOptions::OnlyRegisterVersion,
       Rows{{"com.korvixgames.clock", "1.0.0"}}, "0.0.1", {}, Registered("0.0.1"), {}},
      {"Ignore", DataMigrationOptions::Ignore, Rows{{"Application", "1.0.0"}}, "9.0.0", someFixes, std::nullopt, {}},
      {"Update runs the newer fixes in version order, then registers", DataMigrationOptions::Update,
       Rows{{"Application", "1.0.0"}, {kFixes, "1.2.0"}}, "1.1.0", someFixes,
       plus({{kFixes, "1.2.0"}}, Registered("1.1.0")),
       {"start com.test.fixes 1.9.0", "end com.test.fixes 1.9.0", "start com.test.fixes 1.10.0",
        "end com.test.fixes 1.10.0", "start com.test.other 0.1.0", "end com.test.other 0.1.0"}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseFile();
    std::filesystem::remove(path);
    if (c.seeded) Seed(path, *c.seeded);
    // Includes the rowids, so even a rewrite with identical text shows up as a difference.
    const auto before = StoredRows(path);
    DataMigration::SetApplicationVersion(c.application);
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<FixRegistration>> fixes;
    // Held by pointer because a FixRegistration can be neither copied nor moved. The journal is
    // declared first and so outlives the fixes that point to it.
    for (const auto& fix : c.fixes) fixes.push_back(std::make_unique<FixRegistration>(fix.package, fix.version, &journal));

    Await(RunStep(c.options));
    CloseFile();

    if (c.expected) {
      EXPECT_EQ(Packages(StoredRows(path)), *c.expected);
    } else {
      EXPECT_EQ(StoredRows(path), before) << "nothing written";
    }
    EXPECT_EQ(journal, c.journal);
  }
}

// Opening a SQLite database here would create the file, so its absence shows that the step did not
// open one.
TEST_F(DataMigrationTest, IgnoreWithoutAFileLeavesNoFile) {
  Await(RunStep(DataMigrationOptions::Ignore));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DataMigrationTest, WithoutThePackageAssetOnlyTheApplicationIsRegistered) {
  // The test folder holds no package asset, so there are no entries to add after the application's
  // row.
  engine::Application::SetDataPath(env.Folder());
  DataMigration::SetApplicationVersion("3.0.0");
  Await(RunStep(DataMigrationOptions::OnlyRegisterVersion));
  // The data path is shared by the process, so it is cleared for later tests that load the asset.
  engine::Application::SetDataPath({});
  CloseFile();
  EXPECT_EQ(Packages(StoredRows(path)), (Rows{{"Application", "3.0.0"}}));
}

TEST_F(DataMigrationTest, FailuresEndTheStepAndRegisterNothing) {
  struct Case {
    std::string name;
    Rows seeded;
    bool failingFix;
    std::string error;
  };
  // The first case fails on reading the saved version, and its error must quote the bad text. The
  // second gets past that, since 2.0.0 is newer than 1.0.0, and runs the fix because
  // com.test.fixes has no saved row.
  const std::vector<Case> cases = {
      {"unparsable saved version", {{"Application", "one.two"}}, false, "one.two"},
      {"failing fix", {{"Application", "1.0.0"}}, true, "fix failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseFile();
    std::filesystem::remove(path);
    Seed(path, c.seeded);
    const auto before = StoredRows(path);
    DataMigration::SetApplicationVersion("2.0.0");
    std::optional<DataMigrationMethods::Id> fix;
    // The lambda returns void and throws; the wrapper made by Register turns that into a failed
    // task, which ends the step.
    if (c.failingFix)
      fix = DataMigrationMethods::Register({"com.test.fixes", "1.0.0"}, [] { throw std::runtime_error("fix failed"); });

    auto step = RunStep(DataMigrationOptions::Update);
    EXPECT_NE(ErrorOf(step).find(c.error), std::string::npos) << ErrorOf(step);
    if (fix) DataMigrationMethods::Unregister(*fix);
    CloseFile();
    EXPECT_EQ(StoredRows(path), before);
  }
}

// Version parts compare as numbers, so 1.10.0 is newer than 1.9.0. A release is newer than its own
// pre-release, as with 1.0.0 over 1.0.0-beta, and 1.2 reads as 1.2.0, so that pair is no update.
TEST(DataMigrationVersions, ComparesBySemanticVersionPrecedence) {
  struct Case {
    std::string application;
    std::optional<std::string> saved;
    bool updated;
  };
  const std::vector<Case> cases = {
      {"1.10.0", "1.9.0", true}, {"1.4.2", "1.4.2", false}, {"1.5.0", "2.0.0", false}, {"1.0.0", std::nullopt, true},
      {"1.0.0", "1.0.0-beta", true}, {"1.2", "1.2.0", false},
  };
  for (const auto& c : cases) {
    DataMigration::SetApplicationVersion(c.application);
    EXPECT_EQ(DataMigration::IsApplicationUpdated(c.saved), c.updated) << c.application << " vs " << c.saved.value_or("null");
  }
  DataMigration::SetApplicationVersion(std::nullopt);
  EXPECT_EQ(DataMigration::ApplicationVersion(), engine::Application::Version());

  const std::map<std::string, std::string> saved = {{"a", "1.2.3"}};
  EXPECT_EQ(DataMigration::GetPackageLastVersionUsed(saved, "a"), engine::SemanticVersion(1, 2, 3));
  EXPECT_EQ(DataMigration::GetPackageLastVersionUsed(saved, "b"), engine::SemanticVersion(0, 0, 0));
}

}  // namespace
}  // namespace KorvixGames::Database
