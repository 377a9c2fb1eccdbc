#pragma once

#include <string>

#include "storage/row_schema.h"

namespace KorvixGames {

// One stored credit balance of the game database.
struct CreditsDAO {
  std::string CreditId;
  double CreditValue = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("CreditId", &CreditsDAO::CreditId), Column("CreditValue", &CreditsDAO::CreditValue));
  }
};

}  // namespace KorvixGames
