/*
 * Runs registered fixes over an existing game database after the application version has risen,
 * and records the versions in that database. Run compares the running version with the stored one,
 * hands the saved versions to ApplyFixes, and registers the new versions last. A database file
 * that did not exist before needs no fixes and only gets its versions recorded. The application
 * version decides whether anything happens; the saved package versions decide which fixes run.
 */
#include "storage/data_migration.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "storage/data_migration_dao.h"
#include "storage/data_migration_methods.h"
#include "storage/i_database_provider.h"
#include "storage/package_version_access.h"

namespace KorvixGames::Database {
namespace {

// Guards the override below, which replaces the engine's version while it is set.
std::mutex gVersionMutex;
std::optional<std::string> gVersionOverride;

// Queued without waiting: the worker serves them in this order, ahead of any later request. A
// failed write is logged by the database itself.
void RegisterVersions(IDatabase& database, const std::optional<PackageVersionAccess>& packages) {
  static_cast<void>(database.InsertData(DataMigrationDao{DataMigration::kApplicationPackage,
                                                         DataMigration::ApplicationVersion()}));
  if (!packages) return;
  for (const auto& info : *packages)
    static_cast<void>(database.InsertData(DataMigrationDao{info.PackageName, info.PackageVersion}));
}

}  // namespace

std::string DataMigration::ApplicationVersion() {
  {
    std::lock_guard lock(gVersionMutex);
    if (gVersionOverride) return *gVersionOverride;
  }
  return engine::Application::Version();
}

void DataMigration::SetApplicationVersion(std::optional<std::string> version) {
  std::lock_guard lock(gVersionMutex);
  gVersionOverride = std::move(version);
}

bool DataMigration::IsApplicationUpdated(const std::optional<std::string>& savedVersion) {
  if (!savedVersion) return true;
  return engine::SemanticVersion::Parse(ApplicationVersion()) > engine::SemanticVersion::Parse(*savedVersion);
}

engine::SemanticVersion DataMigration::GetPackageLastVersionUsed(const std::map<std::string, std::string>& savedVersions,
                                                                 const std::string& package) {
  const auto it = savedVersions.find(package);
  // A package without a saved version counts as 0, so all its fixes above 0 are due.
  return engine::SemanticVersion::Parse(it == savedVersions.end() ? std::string("0") : it->second);
}

engine::Task<void> DataMigration::Run(std::shared_ptr<IDatabaseProvider> provider, DataMigrationOptions options) {
  if (options == DataMigrationOptions::Ignore) co_return;

  std::error_code ignored;
  // Has to be asked before GetDatabase, as opening the database can create the file and make a new
  // installation look like an old one.
  const bool fileExisted = std::filesystem::exists(provider->DatabasePath(), ignored);
  const std::shared_ptr<IDatabase> database = provider->GetDatabase(true);
  const std::optional<PackageVersionAccess> packages = PackageVersionAccess::Load();

  if (!fileExisted) {
    RegisterVersions(*database, packages);
    co_return;
  }

  const std::vector<DataMigrationDao> rows = co_await database->GetTable<DataMigrationDao>();
  std::map<std::string, std::string> savedVersions;
  for (const auto& row : rows) savedVersions[row.Package] = row.Version;
  const auto application = savedVersions.find(kApplicationPackage);
  const std::string savedApplication = application == savedVersions.end() ? "0.0.0" : application->second;

  // Returning here also leaves the saved versions alone, so running an older application does not
  // lower them.
  if (!IsApplicationUpdated(savedApplication)) co_return;
  // Fixes come before registration: if one throws, the old versions stay stored and the next start
  // tries again, including fixes that had already succeeded.
  if (options != DataMigrationOptions::OnlyRegisterVersion) co_await ApplyFixes(provider, savedVersions);
  RegisterVersions(*database, packages);
}

engine::Task<void> DataMigration::ApplyFixes(std::shared_ptr<IDatabaseProvider> provider,
                                             std::map<std::string, std::string> savedVersions) {
  // package -> (version text -> fix); a version registered twice keeps the later fix.
  std::map<std::string, std::map<std::string, DataMigrationMethods::Function>> fixes;
  for (auto& [attribute, function] : DataMigrationMethods::FindAll())
    fixes[attribute.Package][attribute.Version] = std::move(function);

  for (auto& [package, byVersion] : fixes) {
    const engine::SemanticVersion saved = GetPackageLastVersionUsed(savedVersions, package);
    std::vector<std::pair<engine::SemanticVersion, DataMigrationMethods::Function*>> ordered;
    // The pointers refer into fixes, which stays unchanged in the coroutine frame until the last
    // call is done.
    for (auto& [version, function] : byVersion) ordered.emplace_back(engine::SemanticVersion::Parse(version), &function);
    // The map orders versions as text, which puts 1.10.0 before 1.9.0; comparing parsed versions
    // puts them right.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [version, function] : ordered) {
      // With 1.2.0 saved, a fix for 1.2.0 is skipped and one for 1.3.0 runs.
      if (!(version > saved)) continue;
      // Awaited one at a time, so each fix starts from the result of the one before.
      co_await (*function)(provider);
    }
  }
}

}  // namespace KorvixGames::Database
