#pragma once

#include <string>

#include "storage/row_schema.h"

namespace Plumvale2::VirtualProducts::Persistence {

// A bought product. A product without a row has not been bought.
struct VirtualProductDRM {
  std::string Id;
  bool WasBought = false;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &VirtualProductDRM::Id), Column("WasBought", &VirtualProductDRM::WasBought));
  }
};

}  // namespace Plumvale2::VirtualProducts::Persistence
