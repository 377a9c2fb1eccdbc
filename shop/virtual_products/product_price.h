#pragma once

#include <string>

namespace Plumvale2::VirtualProducts {

// One price of a product: an amount of one credit, as the wallet names it ("SC", "Fruit_Apple").
struct ProductPrice {
  std::string Currency;
  double Price = 0;
};

}  // namespace Plumvale2::VirtualProducts
