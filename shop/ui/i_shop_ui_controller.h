#pragma once

namespace Plumvale2::Shop {

// What the shop panel keeps of its controller: nothing but its lifetime.
class IShopUIController {
 public:
  virtual ~IShopUIController() = default;
};

}  // namespace Plumvale2::Shop
