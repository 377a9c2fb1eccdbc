#pragma once

namespace Plumvale2::Tree {

// What a fruit asks of the scene component that shows it. A fruit holds its view weakly
// (engine::Handle): a view that is gone is simply nothing to animate.
class IBranchProductView {
 public:
  virtual ~IBranchProductView() = default;

  // Leaves its slot and falls.
  virtual void Drop() = 0;
  // Shows the gain of the fruit ("+1").
  virtual void DisplayGeneratedProfit(double profit) = 0;
  // Plays its collect; the view releases itself when that ends.
  virtual void Collect() = 0;
};

}  // namespace Plumvale2::Tree
