#pragma once

#include <string>

#include "storage/row_schema.h"

namespace Plumvale2::Landmarks {

// A landmark's levels bought (0 = none), keyed by its LandmarkEnum member's name.
struct LandmarkDRM {
  std::string Id;
  int Level = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &LandmarkDRM::Id), Column("Level", &LandmarkDRM::Level));
  }
};

}  // namespace Plumvale2::Landmarks
