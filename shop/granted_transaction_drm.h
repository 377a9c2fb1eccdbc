#pragma once

#include <string>

#include "storage/row_schema.h"

namespace KorvixGames::Billing {

// A store transaction whose consumable was granted; written with the grant and the balances.
struct GrantedTransactionDRM {
  std::string TransactionId;
  std::string ProductId;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("TransactionId", &GrantedTransactionDRM::TransactionId),
                 Column("ProductId", &GrantedTransactionDRM::ProductId));
  }
};

}  // namespace KorvixGames::Billing
