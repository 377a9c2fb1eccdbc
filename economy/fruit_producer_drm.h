#pragma once

#include <string>

#include "storage/row_schema.h"

namespace GameEconomy {

// The fruit on one branch. Keyed by "<branch config name>_<fruit ProductId>".
struct FruitProducerDRM {
  std::string Id;
  int ProductionCapacity = 0;
  int ProducedAmount = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &FruitProducerDRM::Id),
                 Column("ProductionCapacity", &FruitProducerDRM::ProductionCapacity),
                 Column("ProducedAmount", &FruitProducerDRM::ProducedAmount));
  }
};

}  // namespace GameEconomy
