#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// A branch's progress. Keyed by the BranchConfig asset's name.
struct BranchDRM {
  std::string Id;
  bool IsActive = false;
  // The cycle length when saved, shortened if power rain was on.
  float TimeRate = 0;
  // Spelled as the saved games have it.
  int MilesToneLevel = 0;
  int UpgradeLevel = 0;
  double ProducedProfit = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &BranchDRM::Id), Column("IsActive", &BranchDRM::IsActive),
                 Column("TimeRate", &BranchDRM::TimeRate), Column("MilesToneLevel", &BranchDRM::MilesToneLevel),
                 Column("UpgradeLevel", &BranchDRM::UpgradeLevel),
                 Column("ProducedProfit", &BranchDRM::ProducedProfit));
  }
};

}  // namespace GameEconomy
