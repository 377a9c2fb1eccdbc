#pragma once

#include <string>

namespace KorvixGames::Database {

// Marks a data fix: the package it belongs to and the version that introduced it.
struct DataMigrationMethodAttribute {
  std::string Package;
  std::string Version;
};

}  // namespace KorvixGames::Database
