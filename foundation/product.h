#pragma once

#include <string>

namespace KorvixGames {

// A store product as the billing service reports it after a purchase. The billing module owns
// this record and fills it; analytics only passes it on to the backends.
struct Product {
  std::string ProductId;
  std::string TransactionId;
  std::string Receipt;
  double LocalizedPrice = 0;
  std::string IsoCurrencyCode;
  std::string LocalizedPriceString;
};

}  // namespace KorvixGames
