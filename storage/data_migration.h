#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/semantic_version.h"
#include "engine/task.h"
#include "storage/data_migration_options.h"

namespace KorvixGames::Database {

class IDatabaseProvider;

// The version step a provider runs when it opens its file: read the versions recorded in the
// table DataMigrationDao, run the data fixes newer than them (Update only), and record the
// current versions when the application is newer than the file (or the file is new).
class DataMigration {
 public:
  static constexpr const char* kApplicationPackage = "Application";

  // The recorded rows are written without waiting, in order: the application first, then every
  // entry of the asset PackageVersionInfos. A version text that does not parse, or a failing
  // fix, fails the task and records nothing.
  static engine::Task<void> Run(std::shared_ptr<IDatabaseProvider> provider, DataMigrationOptions options);

  // True when nothing was saved, else whether the application is newer than `savedVersion`.
  // Throws std::invalid_argument for a version text that does not parse.
  static bool IsApplicationUpdated(const std::optional<std::string>& savedVersion);

  // The saved version of `package`, or 0.0.0 when it has none.
  static engine::SemanticVersion GetPackageLastVersionUsed(const std::map<std::string, std::string>& savedVersions,
                                                           const std::string& package);

  // The version recorded for the application: the installed build's, unless replaced for tests.
  static std::string ApplicationVersion();
  // Nullopt goes back to the installed build's version.
  static void SetApplicationVersion(std::optional<std::string> version);

 private:
  static engine::Task<void> ApplyFixes(std::shared_ptr<IDatabaseProvider> provider,
                                       std::map<std::string, std::string> savedVersions);
};

}  // namespace KorvixGames::Database
