#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// A tier's current stage. Keyed by the tier asset's name.
struct TierDRM {
  std::string Id;
  int CurrentStage = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &TierDRM::Id), Column("CurrentStage", &TierDRM::CurrentStage));
  }
};

}  // namespace GameEconomy
