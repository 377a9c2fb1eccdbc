#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// A stage's grow level. Keyed by the stage asset's name.
struct StageDRM {
  std::string Id;
  int CurrentLevel = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &StageDRM::Id), Column("CurrentLevel", &StageDRM::CurrentLevel));
  }
};

}  // namespace GameEconomy
