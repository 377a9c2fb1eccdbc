#pragma once

#include <string>

#include "storage/row_schema.h"

namespace KorvixGames::Database {

// The version that last wrote a database file: "Application" for the application itself, else a
// library's package name.
struct DataMigrationDao {
  std::string Package;
  std::string Version;

  static constexpr auto Columns() {
    return Table(PrimaryKey("Package", &DataMigrationDao::Package),
                 Column("Version", &DataMigrationDao::Version));
  }
};

}  // namespace KorvixGames::Database
