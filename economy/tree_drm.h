#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// The tree's growth: which tier is the highest unlocked. Keyed by the tree asset's name.
struct TreeDRM {
  std::string Id;
  int CurrentTier = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &TreeDRM::Id), Column("CurrentTier", &TreeDRM::CurrentTier));
  }
};

}  // namespace GameEconomy
