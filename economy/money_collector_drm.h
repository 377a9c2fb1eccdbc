#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// The touch collector's progress. Keyed by the MoneyCollectorConfig asset's name.
struct MoneyCollectorDRM {
  std::string Id;
  int UpgradeLevel = 0;
  int MilestoneLevel = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &MoneyCollectorDRM::Id), Column("UpgradeLevel", &MoneyCollectorDRM::UpgradeLevel),
                 Column("MilestoneLevel", &MoneyCollectorDRM::MilestoneLevel));
  }
};

}  // namespace GameEconomy
