#pragma once

#include <string>

#include "engine/date_time.h"
#include "storage/row_schema.h"

namespace KorvixGames::Persistence {

// One stored wall-clock clock of the game database; times in UTC, whole seconds.
struct ClocksDAO {
  std::string Id;
  engine::DateTime StartTime;
  engine::DateTime EndTime;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &ClocksDAO::Id), Column("StartTime", &ClocksDAO::StartTime),
                 Column("EndTime", &ClocksDAO::EndTime));
  }
};

}  // namespace KorvixGames::Persistence
