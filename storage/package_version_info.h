#pragma once

#include <string>

namespace KorvixGames::Database {

// One library built into the application, and its version.
struct PackageVersionInfo {
  std::string PackageName;
  std::string PackageVersion;
};

}  // namespace KorvixGames::Database
