#pragma once

#include <string>

#include "engine/handle.h"
#include "economy/i_branch_product_view.h"

namespace Plumvale2::Tree {

// One fruit on a branch.
class IBranchProduct {
 public:
  virtual ~IBranchProduct() = default;

  // The fruit view template.
  virtual const std::string& Prefab() const = 0;
  // Held weakly; empty while no view shows the fruit.
  virtual engine::Handle<IBranchProductView> VisualProduct() const = 0;
  virtual void SetVisualProduct(engine::Handle<IBranchProductView> view) = 0;
  // Units of the fruit's credit it is worth.
  virtual int Amount() const = 0;
  // The fruit's credit id.
  virtual const std::string& ProductId() const = 0;
  // Falls, is credited at once, and collects itself after the fruit's AutoCollectTime; gives
  // Amount().
  virtual int Drop() = 0;
  virtual void Collect() = 0;
};

}  // namespace Plumvale2::Tree
