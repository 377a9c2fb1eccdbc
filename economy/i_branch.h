#pragma once

#include <string>

#include "economy/i_branch_view.h"
#include "engine/event.h"
#include "engine/handle.h"

namespace Plumvale2::Tree {

class Branch;
class IBranchProductStatusView;

// A touchable part of the tree: a money branch or a tree top.
class IBranch {
 public:
  virtual ~IBranch() = default;

  // Raised on every touch of a money branch; a tree top never raises it.
  virtual engine::EventView<Branch&>& OnProcessBranchAction() = 0;
  virtual bool IsActive() const = 0;
  virtual void SetIsActive(bool active) = 0;
  // Seconds of the current money cycle.
  virtual float TimeRate() const = 0;
  // The bound view, held weakly.
  virtual engine::Handle<IBranchView> VisualBranch() const = 0;
  virtual void SetVisualBranch(engine::Handle<IBranchView> view) = 0;
  // Effect template shown when money is taken.
  virtual const std::string& ProfitFeedbackPrefab() const = 0;
  virtual double GetBranchProfit() = 0;
  virtual void BindVisualBranch(IBranchView* view, IBranchProductStatusView* statusBar) = 0;
};

}  // namespace Plumvale2::Tree
