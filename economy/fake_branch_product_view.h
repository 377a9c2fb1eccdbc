#pragma once

// Test double (header only, so it stays out of the library).

#include "economy/i_branch_product_view.h"
#include "engine/component.h"

namespace plumtest {

// A fruit's scene object: counts its drops and collections and adds up the profit shown.
class FakeBranchProductView final : public engine::Component, public Plumvale2::Tree::IBranchProductView {
 public:
  void Drop() override { ++drops; }
  void DisplayGeneratedProfit(double profit) override { shownProfit += profit; }
  void Collect() override { ++collects; }
  int drops = 0, collects = 0;
  double shownProfit = 0;
};

}  // namespace plumtest
